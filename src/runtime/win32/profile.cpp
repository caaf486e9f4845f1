// config.ini is read and written by the platform's own profile functions.
#include "runtime/profile.h"

#include <windows.h>

#include <optional>
#include <string>

namespace rt {
namespace {

// A zero-terminated copy of a name or value; none stays the null pointer the functions take.
class ProfileArgument {
 public:
  explicit ProfileArgument(ProfileName name) {
    if (name) {
      text_.emplace(*name);
    }
  }
  const char* Get() const { return text_ ? text_->c_str() : nullptr; }

 private:
  std::optional<std::string> text_;
};

}  // namespace

std::size_t ReadProfileValue(ProfileName section, ProfileName key, std::string_view defaultValue,
                             std::span<char> buffer, std::string_view path) {
  if (buffer.empty()) {
    return 0;
  }
  const ProfileArgument sectionText(section);
  const ProfileArgument keyText(key);
  const std::string defaultText(defaultValue);
  const std::string pathText(path);
  return ::GetPrivateProfileStringA(sectionText.Get(), keyText.Get(), defaultText.c_str(),
                                    buffer.data(), static_cast<DWORD>(buffer.size()),
                                    pathText.c_str());
}

bool WriteProfileValue(ProfileName section, ProfileName key, ProfileName value,
                       std::string_view path) {
  const ProfileArgument sectionText(section);
  const ProfileArgument keyText(key);
  const ProfileArgument valueText(value);
  const std::string pathText(path);
  return ::WritePrivateProfileStringA(sectionText.Get(), keyText.Get(), valueText.Get(),
                                      pathText.c_str()) != FALSE;
}

}  // namespace rt
