// The profile cases both builds run: file bytes and a read, or file bytes, a write and the
// file's bytes after it. The Linux build runs them against its own profile layer, the Windows
// build against the platform's profile functions, so that both are shown to behave alike.
// The expected results are what Windows does (in the two cases no source settles, the Linux
// layer's choice, as their notes say); where Wine's functions are known to do otherwise, the
// case says how, and under Wine it is named and left to the Linux build.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

#include "runtime/profile.h"

namespace profile_test {

using namespace std::string_view_literals;

// The program's own names, GBK bytes: 配置 and 转换格式.
inline constexpr std::string_view kGbkSection = "\xC5\xE4\xD6\xC3";
// Together with kGbkSection, it is used in GbkNamesMatch, whose file spells out the same bytes
// literally so the names must match byte for byte.
inline constexpr std::string_view kGbkKey = "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD";

// Fields a case leaves out take the defaults below, so each case names only what it changes; C++
// designated initialisers must follow this member order.
struct ReadCase {
  const char* name;
  // An empty view is an empty file, which differs from no file: compare
  // DefaultLosesTrailingSpacesOnly with MissingFileGivesDefault.
  std::optional<std::string_view> file = std::nullopt;  // nothing: there is no file
  // A null section asks for the list of section names, as in SectionNamesListed.
  rt::ProfileName section = "S";
  // A null key asks for the key names of the section, as in
  // KeyNamesSkipCommentsAndLinesWithoutEquals.
  rt::ProfileName key = "K";
  // Returned when the key is absent; only trailing spaces are cut from it, so " d\t  " reads back
  // as " d\t".
  std::string_view defaultValue = "dflt";
  // Counts the closing zero: size 4 gives "val" from "val1", and size 1 leaves only the zero.
  std::size_t bufferSize = 64;
  std::string_view expected =
      {};  // the bytes before the closing zero; a name list holds its inner zeros
  // SectionListCutEndsInTwoZeros expects 15 bytes but a count of 14, two less than its 16-byte
  // buffer; KeyListOfMissingSectionIsEmpty expects one zero and a count of 0.
  std::optional<std::size_t> expectedCount = std::nullopt;  // when it is not expected.size()
  // Non-null only where Wine's result differs from the expected one.
  const char* wine = nullptr;  // how Wine's profile functions differ from Windows here
};

// Contents with zero bytes use the sv suffix because a plain literal converted to string_view
// stops at the first zero; without it, NulBytesBeforeFirstSection would be an empty file and the
// name lists would lose their separators.
inline const ReadCase kReadCases[] = {
    {.name = "Basic", .file = "[S]\r\nK=v\r\n", .expected = "v"},
    {.name = "NamesIgnoreAsciiCase",
     .file = "[sEcT]\r\nNaMe=v\r\n",
     .section = "SECT",
     .key = "name",
     .expected = "v"},
    {.name = "GbkNamesMatch",
     .file = "[\xC5\xE4\xD6\xC3]\r\n\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD=3\r\n",
     .section = kGbkSection,
     .key = kGbkKey,
     .expected = "3"},
    {.name = "GbkTrailByteLetterIsNotFolded",
     .file = "[S]\r\n\xB4\x61=other character\r\n",
     .key = "\xB4\x41",
     .expected = "dflt"},
    {.name = "BlanksInsideBrackets", .file = "[ \t\vS\t ]\r\nK=v", .expected = "v"},
    {.name = "BlanksAndBlankLinesBeforeHeader",
     .file = "\r\n \t\r\n \t[S]\r\nK=v",
     .expected = "v"},
    {.name = "BlanksAroundKey", .file = "[S]\r\n \t\vK\t =v", .expected = "v"},
    {.name = "BlanksAroundValue", .file = "[S]\r\nK= \t\v v  x \t \r\n", .expected = "v  x"},
    {.name = "CallerSpacesTrimmed",
     .file = "[S]\r\nK=v",
     .section = " S  ",
     .key = " K ",
     .expected = "v"},
    {.name = "CallerTabsKept",
     .file = "[S]\r\nK=v",
     .section = "\tS",
     .expected = "dflt",
     .wine = "Wine trims a tab off a name argument"},
    {.name = "DoubleQuotesGo", .file = "[S]\r\nK=\"v\"\r\n", .expected = "v"},
    {.name = "QuotesKeepInnerBlanks", .file = "[S]\r\nK=  \"   v   \"  ", .expected = "   v   "},
    {.name = "OnlyOuterDoubleQuotesGo", .file = "[S]\r\nK=\"'v'\"", .expected = "'v'"},
    {.name = "OnlyOuterSingleQuotesGo", .file = "[S]\r\nK='\"v\"'", .expected = "\"v\""},
    {.name = "MismatchedQuotesStay", .file = "[S]\r\nK=\"v'", .expected = "\"v'"},
    {.name = "CommentLineIsNoKey",
     .file = "[S]\r\n \t;K=v\r\n",
     .key = ";K",
     .expected = "dflt",
     .wine = "Wine finds a key argument that starts with \";\" on a comment line"},
    {.name = "SemicolonInValueIsData",
     .file = "[S]\r\nK=D:\\out ; note",
     .expected = "D:\\out ; note"},
    {.name = "HashStartsNoComment", .file = "[S]\r\n#K=v", .key = "#K", .expected = "v"},
    {.name = "TextAfterBracketIgnored", .file = "[S]K=v\r\n", .expected = "dflt"},
    {.name = "FirstBracketEndsName",
     .file = "[S]x]\r\nK=v",
     .expected = "v",
     .wine = "Wine ends a section name at the last \"]\" of its line, not the first"},
    {.name = "MissingBracketNameRunsToLineEnd",
     .file = "[S \t\r\nK=v",
     .expected = "v",
     .wine = "Wine takes no header from a line without \"]\""},
    {.name = "NoHeaderWithoutOpeningBracket", .file = "S]\r\nK=v", .expected = "dflt"},
    {.name = "EmptyKeyName", .file = "[S]\r\n=v", .key = "", .expected = "v"},
    {.name = "FirstDuplicateKeyWins", .file = "[S]\r\nK=a\r\nK=b", .expected = "a"},
    {.name = "OnlyFirstDuplicateSectionSearched", .file = "[S]\r\n[S]\r\nK=v", .expected = "dflt"},
    {.name = "KeysBeforeFirstSectionUnreachable",
     .file = "K=v\r\n[T]\r\n",
     .section = "",
     .expected = "dflt",
     .wine = "Wine reads the keys before the first section as a section with an empty name"},
    {.name = "EmptySectionName",
     .file = "K=x\r\n[]\r\nK=v",
     .section = "",
     .expected = "v",
     .wine = "Wine does not keep a \"[]\" section apart from the keys before the first section"},
    {.name = "LfLineBreaks", .file = "[A]\nx=1\n[S]\nK=v\n", .expected = "v"},
    {.name = "CrLineBreaks", .file = "[A]\rx=1\r[S]\rK=v\r", .expected = "v"},
    {.name = "MixedLineBreaks", .file = "[A]\r\nx=1\n[S]\rK=v", .expected = "v"},
    {.name = "NulBytesBeforeFirstSection", .file = "\0junk\0\r\n[S]\r\nK=v"sv, .expected = "v"},
    {.name = "EmptyValueIsNotDefault", .file = "[S]\r\nK=\r\n", .expected = ""},
    {.name = "MissingFileGivesDefault", .file = std::nullopt, .expected = "dflt"},
    {.name = "DefaultLosesTrailingSpacesOnly",
     .file = "",
     .defaultValue = " d\t  ",
     .expected = " d\t"},
    {.name = "ValueCutToBuffer", .file = "[S]\r\nK=val1", .bufferSize = 4, .expected = "val"},
    {.name = "OneByteBufferGetsZero", .file = "[S]\r\nK=val1", .bufferSize = 1, .expected = ""},
    {.name = "DefaultCutToBuffer",
     .file = "[S]\r\n",
     .defaultValue = "default",
     .bufferSize = 4,
     .expected = "def"},
    {.name = "SectionNamesListed",
     .file = "[A]\r\n[ B ]\r\nK=v\r\n[A]",
     .section = std::nullopt,
     .expected = "A\0B\0A\0"sv},
    {.name = "SectionListCutEndsInTwoZeros",
     .file = "[section1]\r\n[section2]\r\n",
     .section = std::nullopt,
     .bufferSize = 16,
     .expected = "section1\0secti\0"sv,
     .expectedCount = 14,
     .wine = "Wine closes a cut list of section names with one zero byte, not two"},
    {.name = "KeyNamesSkipCommentsAndLinesWithoutEquals",
     .file = "[s]\r\nname1=val1\r\n;c=1\r\nname2=\r\nname3\r\nname4=val4\r\n[t]\r\nx=1",
     .key = std::nullopt,
     .expected = "name1\0name2\0name4\0"sv},
    {.name = "KeyListOfMissingSectionIsEmpty",
     .file = "[T]\r\nK=v",
     .key = std::nullopt,
     .expected = "\0"sv,
     .expectedCount = 0,
     .wine = "Wine gives the default for the key names of a missing section; Windows documents no "
             "answer for it, and the Linux layer gives an empty list"},
    {.name = "Utf16LeFileIsRead",
     .file = "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0 \0v\0 \0\r\0\n\0"sv,
     .expected = "v"},
    {.name = "Utf8SignatureHidesFirstSection",
     .file = "\xEF\xBB\xBF[S]\r\nK=v\r\n[T]\r\nK=w",
     .expected = "dflt",
     .wine = "Wine reads a file that starts with a UTF-8 signature as UTF-8"},
    {.name = "Utf8SignatureLeavesLaterSections",
     .file = "\xEF\xBB\xBF[S]\r\nK=v\r\n[T]\r\nK=w",
     .section = "T",
     .expected = "w"},
};

// A null value deletes the key, a null key deletes the section, and a null section makes the write
// fail, as the cases at the end show.
struct WriteCase {
  const char* name;
  std::optional<std::string_view> before = std::nullopt;  // nothing: there is no file
  rt::ProfileName section = "S";
  rt::ProfileName key = "K";
  rt::ProfileName value = "v";
  // The file's bytes after the write; nullopt means the write must leave no file, as in
  // NullSectionCreatesNoFile.
  std::optional<std::string_view> after = std::nullopt;  // nothing: there is still no file
  // Only the two NullSection cases expect false, and NullSectionFails still gives after so the
  // file is checked as unchanged.
  bool succeeds = true;
  const char* wine = nullptr;  // how Wine's profile functions differ from Windows here
};

// The expected bytes show that a write touches only the lines it needs.
// ReplacesInPlaceKeepingSpellingAndOtherBytes keeps the LF and CR breaks, the zero byte and the
// file's spelling of the names, and only the rewritten line gains CRLF. An unterminated last line
// gets CRLF before anything is appended. Utf16LeFileStaysUtf16 appends its key as UTF-16LE.
inline const WriteCase kWriteCases[] = {
    {.name = "CreatesMissingFile",
     .before = std::nullopt,
     .section = "\xC5\xE4\xD6\xC3",
     .key = "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD",
     .value = "3",
     .after = "[\xC5\xE4\xD6\xC3]\r\n\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD=3\r\n"},
    {.name = "ReplacesGbkValue",
     .before = "[\xC5\xE4\xD6\xC3]\r\n\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD=1\r\n",
     .section = "\xC5\xE4\xD6\xC3",
     .key = "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD",
     .value = "5",
     .after = "[\xC5\xE4\xD6\xC3]\r\n\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD=5\r\n"},
    {.name = "FillsEmptyFile", .before = "", .after = "[S]\r\nK=v\r\n"},
    {.name = "AppendsMissingSection",
     .before = "[A]\r\nx=1\r\n",
     .after = "[A]\r\nx=1\r\n[S]\r\nK=v\r\n"},
    {.name = "BreaksUnterminatedLineBeforeNewSection",
     .before = "Data \0 before \0 first \0 section"sv,
     .section = "section1",
     .key = "key1",
     .value = "string1",
     .after = "Data \0 before \0 first \0 section\r\n[section1]\r\nkey1=string1\r\n"sv,
     .wine = "a Wine write rewrites the whole file and drops what follows a zero byte"},
    {.name = "Utf8SignatureOnlyFile",
     .before = "\xEF\xBB\xBF",
     .after = "\xEF\xBB\xBF\r\n[S]\r\nK=v\r\n",
     .wine = "Wine reads a file that starts with a UTF-8 signature as UTF-8"},
    {.name = "Utf8SignatureHidesFirstSection",
     .before = "\xEF\xBB\xBF[S]\r\nK=old\r\n",
     .after = "\xEF\xBB\xBF[S]\r\nK=old\r\n[S]\r\nK=v\r\n",
     .wine = "Wine reads a file that starts with a UTF-8 signature as UTF-8"},
    {.name = "InsertsAfterLastKeyBeforeComments",
     .before = "[S]\r\na=1\r\n;c\r\n\r\n[T]\r\nK=t\r\n",
     .after = "[S]\r\na=1\r\nK=v\r\n;c\r\n\r\n[T]\r\nK=t\r\n",
     .wine = "a Wine write rewrites the whole file, drops blank lines and puts a new key after the "
             "comments"},
    {.name = "InsertsBelowHeaderWhenSectionHasNoKeys",
     .before = "[S]\r\n;c\r\n",
     .after = "[S]\r\nK=v\r\n;c\r\n",
     .wine = "Wine puts a new key after the comments of a section without keys; where Windows puts "
             "it is not settled, and the Linux layer puts it below the header"},
    {.name = "BreaksUnterminatedLastKeyBeforeInsert",
     .before = "[S]\r\na=1",
     .after = "[S]\r\na=1\r\nK=v\r\n"},
    {.name = "ReplacesInPlaceKeepingSpellingAndOtherBytes",
     .before = "pre\0amble\n[Sec]\rKey=old\nz=1\r"sv,
     .section = "SEC",
     .key = "KEY",
     .value = "new",
     .after = "pre\0amble\n[Sec]\rKey=new\r\nz=1\r"sv,
     .wine = "a Wine write rewrites the whole file: CRLF everywhere, nothing after a zero byte"},
    {.name = "ReplacedUnterminatedLineGainsLineBreak",
     .before = "[SectionName]\r\nTestKey=TestValue",
     .section = "SECTIONNAME",
     .key = "TESTKEY",
     .value = "TestValue2",
     .after = "[SectionName]\r\nTestKey=TestValue2\r\n"},
    {.name = "ReplacesFirstOfDuplicateKeys",
     .before = "[S]\r\nK=a\r\nK=b\r\n",
     .after = "[S]\r\nK=v\r\nK=b\r\n"},
    {.name = "WritesIntoFirstOfDuplicateSections",
     .before = "[S]\r\n[S]\r\nK=old\r\n",
     .after = "[S]\r\nK=v\r\n[S]\r\nK=old\r\n"},
    {.name = "WritesValueVerbatim",
     .before = "",
     .value = " \"q\" \t",
     .after = "[S]\r\nK= \"q\" \t\r\n",
     .wine = "a Wine write drops the blanks before a value"},
    {.name = "TrimsOnlySpacesOffNames",
     .before = "",
     .section = " S ",
     .key = "\tK ",
     .after = "[S]\r\n\tK=v\r\n",
     .wine = "a Wine write trims blanks and tabs off the start of names but not off their end"},
    {.name = "EmptyValueKeepsKey",
     .before = "[S]\r\nK=v\r\n",
     .value = "",
     .after = "[S]\r\nK=\r\n"},
    {.name = "Utf16LeFileStaysUtf16",
     .before = "\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\x31\0\r\0\n\0"sv,
     .after = "\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\x31\0\r\0\n\0K\0=\0v\0\r\0\n\0"sv},
    {.name = "NullValueDeletesLine",
     .before = "[App3]\r\nkey5=string5\r\n",
     .section = "App3",
     .key = "key5",
     .value = std::nullopt,
     .after = "[App3]\r\n"},
    {.name = "NullValueLeavesCommentLine",
     .before = "[S]\r\n;K=v\r\n",
     .key = ";K",
     .value = std::nullopt,
     .after = "[S]\r\n;K=v\r\n",
     .wine = "a Wine delete of a key argument that starts with \";\" deletes the comment line"},
    {.name = "NullKeyDeletesSection",
     .before = "[App1]\r\nkey1=s\r\n;c\r\n[App2]\r\nkey4=s\r\n",
     .section = "App1",
     .key = std::nullopt,
     .after = "[App2]\r\nkey4=s\r\n"},
    {.name = "DeleteOnMissingFileLeavesEmptyFile",
     .before = std::nullopt,
     .value = std::nullopt,
     .after = "",
     .wine = "a Wine delete creates no file where there was none"},
    {.name = "NullSectionFails",
     .before = "[S]\r\nK=v\r\n",
     .section = std::nullopt,
     .after = "[S]\r\nK=v\r\n",
     .succeeds = false},
    {.name = "NullSectionCreatesNoFile",
     .before = std::nullopt,
     .section = std::nullopt,
     .after = std::nullopt,
     .succeeds = false},
};

// Names a case in test listings instead of printing its bytes, which hold addresses.
inline void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}
// gtest finds PrintTo by argument-dependent lookup in this namespace, so a parameterised test
// shows the case name for WriteCase as for ReadCase.
inline void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.name;
}

}  // namespace profile_test
