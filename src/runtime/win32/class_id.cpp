// Class id texts are parsed by ole32.dll's CLSIDFromString.
#include "runtime/class_id.h"

#include <bit>

#include "runtime/win32/dynamic_calls.h"

namespace rt {

HResult CLSIDFromString(const char16_t* text, ClassId* id) {
  static_assert(sizeof(ClassId) == sizeof(CLSID));
  CLSID parsed{};
  const HRESULT result = win32::dll::CLSIDFromString(reinterpret_cast<LPCOLESTR>(text), &parsed);
  if (SUCCEEDED(result)) {
    *id = std::bit_cast<ClassId>(parsed);
  }
  return result;
}

}  // namespace rt
