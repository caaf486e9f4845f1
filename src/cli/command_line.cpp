/*
 * ParseCommandLine walks the arguments once and fills a local CommandLine. It copies that to the
 * caller only when every argument was taken, so on failure the caller's CommandLine is unchanged
 * and problem holds the message. An option's value may be attached or taken from the next
 * argument. "--" ends the options, and anything that is not an option is an input. ParseWhole and
 * FormatCodeOfName check the values.
 */
#include "cli/command_line.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "transcode/output_format.h"

namespace {

// The highest job count and first number taken: far beyond any machine or folder, low enough
// that no number of a run can overflow.
constexpr int kMostJobs = 1024;
// 10^15 stays far below the int64 maximum of about 9.2 * 10^18, so adding an entry's position
// cannot overflow.
constexpr std::int64_t kHighestFirstNumber = 1'000'000'000'000'000;

// The whole text must parse and fall in [lowest, highest], or value is left untouched. "12x" fails
// on the trailing character. "+5" fails because from_chars takes no plus sign. A number too big
// for Integer fails through the errc result.
template <typename Integer>
bool ParseWhole(std::string_view text, Integer lowest, Integer highest, Integer& value) {
  Integer parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size() || parsed < lowest ||
      parsed > highest) {
    return false;
  }
  value = parsed;
  return true;
}

// Matches each row's dropDownText exactly and case-sensitively; the first match wins. "jpeg" and
// "tif" give codes 2 and 4 only if a row with that code exists.
bool FormatCodeOfName(std::string_view name, std::int32_t& code) {
  for (const OutputFormatRow& row : OutputFormat) {
    if (row.dropDownText == name || (name == "jpeg" && row.code == 2) ||
        (name == "tif" && row.code == 4)) {
      code = row.code;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& commandLine,
                      std::string& problem) {
  CommandLine parsed;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    std::string_view argument = arguments[at];
    // A lone "-", an empty argument and anything after "--" are inputs.
    if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
      parsed.inputs.emplace_back(argument);  // "-" alone is a file's name too
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value" and "-xvalue" carry their value; otherwise it is the next argument.
    std::string_view name = argument;
    std::optional<std::string_view> attached;
    // A long option splits at the first '=': "--output=a=b" gives "a=b". A short option keeps two
    // characters as its name, so "-qr" is "-q" with the value "r", which flag rejects. "-xyz" is
    // reported as unknown option "-x".
    if (argument.starts_with("--")) {
      if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
        name = argument.substr(0, equals);
        attached = argument.substr(equals + 1);
      }
    } else if (argument.size() > 2) {
      name = argument.substr(0, 2);
      attached = argument.substr(2);
    }
    // Taking the next argument advances at past it, so "-o -q" uses "-q" as the folder rather than
    // as an option.
    const auto value = [&](std::string_view& text) {
      if (attached) {
        text = *attached;
        return true;
      }
      if (at + 1 >= arguments.size()) {
        problem = "option " + std::string(name) + " needs a value";
        return false;
      }
      text = arguments[++at];
      return true;
    };
    const auto flag = [&](bool& set) {
      if (attached) {
        problem = "option " + std::string(name) + " takes no value";
        return false;
      }
      set = true;
      return true;
    };
    std::string_view text;
    // A repeated option replaces the earlier value.
    if (name == "-f" || name == "--format") {
      std::int32_t code = 0;
      if (!value(text)) {
        return false;
      }
      if (!FormatCodeOfName(text, code)) {
        problem = "unknown format '" + std::string(text) + "' (use bmp, jpg, gif, tiff or png)";
        return false;
      }
      parsed.formatCode = code;
    } else if (name == "-o" || name == "--output") {
      if (!value(text)) {
        return false;
      }
      // "--output=" and -o "" both land here.
      if (text.empty()) {
        problem = "the save folder given with " + std::string(name) + " is empty";
        return false;
      }
      parsed.saveFolder = std::string(text);
    } else if (name == "-j" || name == "--jobs") {
      int jobs = 0;
      if (!value(text)) {
        return false;
      }
      if (!ParseWhole(text, 1, kMostJobs, jobs)) {
        problem = "--jobs takes a whole number from 1 to " + std::to_string(kMostJobs);
        return false;
      }
      parsed.jobs = jobs;
    } else if (name == "--number-from") {
      if (!value(text)) {
        return false;
      }
      // On success ParseWhole writes firstNumber directly.
      if (!ParseWhole<std::int64_t>(text, 0, kHighestFirstNumber, parsed.firstNumber)) {
        problem =
            "--number-from takes a whole number from 0 to " + std::to_string(kHighestFirstNumber);
        return false;
      }
    } else if (name == "-r" || name == "--recursive") {
      if (!flag(parsed.recursive)) {
        return false;
      }
    } else if (name == "-q" || name == "--quiet") {
      if (!flag(parsed.quiet)) {
        return false;
      }
    } else if (name == "--json") {
      if (!flag(parsed.json)) {
        return false;
      }
    } else if (name == "-h" || name == "--help") {
      if (!flag(parsed.help)) {
        return false;
      }
    } else if (name == "-V" || name == "--version") {
      if (!flag(parsed.version)) {
        return false;
      }
    } else {
      problem = "unknown option " + std::string(name);
      return false;
    }
  }
  // Other options are still checked alongside --help or --version; only the need for an input is
  // lifted.
  if (parsed.inputs.empty() && !parsed.help && !parsed.version) {
    problem = "no picture or folder given";
    return false;
  }
  commandLine = std::move(parsed);
  return true;
}

std::string UsageText() {
  return "Usage: picbatch-cli [OPTION]... INPUT...\n"
         "Convert pictures in batch: every INPUT (a picture file, or a folder whose files are\n"
         "all taken, sorted by name) is converted and written into the save folder as 1.png,\n"
         "2.png, ... by its position, never replacing a file: a taken number goes on to the next\n"
         "free one.\n"
         "\n"
         "  -f, --format FORMAT    bmp, jpg, gif, tiff or png (default: the desktop program's\n"
         "                         setting in config.ini, else gif)\n"
         "  -o, --output DIR       the save folder (default: the desktop program's setting)\n"
         "      --number-from N    number the first entry N instead of 1\n"
         "  -j, --jobs N           convert on N threads (default: every usable CPU)\n"
         "  -r, --recursive        take the files of a folder's subfolders too\n"
         "  -q, --quiet            report failed entries only\n"
         "      --json             one JSON object per entry on standard output, a summary last\n"
         "  -h, --help             show this help and exit\n"
         "  -V, --version          show the version and exit\n"
         "\n"
         "Exit status: 0 when every entry was converted, 1 when some failed, 2 for a usage or\n"
         "setup error, 130 when interrupted.\n";
}
