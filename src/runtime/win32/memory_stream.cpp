// COM memory streams from ole32.dll.
#include "runtime/memory_stream.h"

#include "runtime/win32/dynamic_calls.h"

namespace rt {
namespace {

// Native turns the opaque Stream handle back into the COM interface pointer that
// CreateStreamOnHGlobal stored in it, adding no reference.
IStream* Native(Stream stream) {
  return reinterpret_cast<IStream*>(stream);
}

}  // namespace

HResult CreateStreamOnHGlobal(GlobalBlock block, bool deleteOnRelease, Stream* stream) {
  IStream* created = nullptr;
  const HRESULT result = win32::dll::CreateStreamOnHGlobal(
      reinterpret_cast<HGLOBAL>(block), deleteOnRelease ? TRUE : FALSE, &created);
  // *stream is written only on success, so a failed call leaves the caller's handle untouched;
  // with deleteOnRelease the block is freed by the stream's last Release.
  if (SUCCEEDED(result)) {
    *stream = reinterpret_cast<Stream>(created);
  }
  return result;
}

HResult GetHGlobalFromStream(Stream stream, GlobalBlock* block) {
  HGLOBAL found = nullptr;
  const HRESULT result = win32::dll::GetHGlobalFromStream(Native(stream), &found);
  // *block is set only on success; otherwise the caller's value stays.
  if (SUCCEEDED(result)) {
    *block = reinterpret_cast<GlobalBlock>(found);
  }
  return result;
}

void ReleaseStream(Stream stream) {
  // A null handle is skipped, so an unset stream can be released.
  if (stream != nullptr) {
    Native(stream)->Release();
  }
}

}  // namespace rt
