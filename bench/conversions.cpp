/*
 * Carries out each benchmarked conversion in memory in three ways: through TranscodePicture with
 * the program's format code, through DecodePicture and EncodePicture with the conversion's
 * encoder, and through the direct library calls of direct_codecs.h. Each way reads the picture
 * copy that matches the conversion's source kind, chosen by SourceBytes through a table of
 * pointers to members. A new source kind therefore needs a case in FieldsOf and one in
 * DecodeDirectly.
 */
#include "conversions.h"

#include "direct_codecs.h"
#include "transcode/transcode_picture.h"

namespace bench {
namespace {

// Where a picture keeps its copy in each source format.
struct SourceFields {
  // Pointers to members, so one SourcePicture can be read through whichever pair FieldsOf picks.
  rt::Bytes SourcePicture::*bytes;
  std::string SourcePicture::*path;
};

// Jpeg breaks out to the final return, which also answers for any value outside the enum.
SourceFields FieldsOf(SourceKind kind) {
  switch (kind) {
    case SourceKind::Jpeg:
      break;
    case SourceKind::Png:
      return {&SourcePicture::png, &SourcePicture::pngPath};
    case SourceKind::Heic:
      return {&SourcePicture::heic, &SourcePicture::heicPath};
    case SourceKind::Webp:
      return {&SourcePicture::webp, &SourcePicture::webpPath};
  }
  return {&SourcePicture::jpeg, &SourcePicture::jpegPath};
}

// Gives false for a kind with no case here, so ConvertDirectly then reports the conversion as
// failed.
bool DecodeDirectly(SourceKind kind, const rt::Bytes& source, RgbPicture& rgb) {
  switch (kind) {
    case SourceKind::Jpeg:
      return DecodeJpegDirect(source, rgb);
    case SourceKind::Png:
      return DecodePngDirect(source, rgb);
    case SourceKind::Heic:
      return DecodeHeifDirect(source, rgb);
    case SourceKind::Webp:
      return DecodeWebpDirect(source, rgb);
  }
  return false;
}

}  // namespace

const rt::Bytes& SourceBytes(const SourcePicture& picture, const Conversion& conversion) {
  return picture.*FieldsOf(conversion.source).bytes;
}

const std::string& SourcePath(const SourcePicture& picture, const Conversion& conversion) {
  return picture.*FieldsOf(conversion.source).path;
}

bool ConvertThroughProgram(const SourcePicture& picture, const Conversion& conversion,
                           rt::Bytes& output) {
  return TranscodePicture(SourceBytes(picture, conversion), conversion.formatCode, output);
}

bool ConvertThroughCodecs(const SourcePicture& picture, const Conversion& conversion,
                          rt::Bytes& output) {
  rt::picture::Bitmap bitmap;
  // Cleared first, so a failed decode leaves the output empty and not holding the bytes of an
  // earlier pass.
  output.clear();
  return rt::picture::DecodePicture(SourceBytes(picture, conversion), bitmap) &&
         rt::picture::EncodePicture(bitmap, conversion.encoder, output);
}

bool ConvertDirectly(const SourcePicture& picture, const Conversion& conversion,
                     rt::Bytes& output) {
  // Refused before decoding, so no decode time is spent for a path the table marks as not
  // applicable.
  if (conversion.encoder == rt::picture::Encoder::Gif) {
    return false;
  }
  RgbPicture rgb;
  if (!DecodeDirectly(conversion.source, SourceBytes(picture, conversion), rgb)) {
    return false;
  }
  switch (conversion.encoder) {
    case rt::picture::Encoder::Png:
      return EncodePngDirect(rgb, output);
    case rt::picture::Encoder::Jpeg:
      // Quality 75 matches what the program's JPEG codec writes, so the sizes and times can be
      // compared.
      return EncodeJpegDirect(rgb, 75, output);
    case rt::picture::Encoder::Tiff:
      return EncodeTiffDirect(rgb, output);
    case rt::picture::Encoder::Bmp:
      return EncodeBmpDirect(rgb, output);
    case rt::picture::Encoder::Gif:
      break;
  }
  return false;
}

}  // namespace bench
