/*
 * Binds the functions named in the header's lists on first use and keeps their addresses. The same
 * lists expand into kCallNames here and into the Call enumeration there, in the same order, so a
 * Call's value indexes both kCallNames and Bound::calls, and each entry's Library indexes
 * kLibraryFiles and Bound::libraries. Bind loads a library at most once until ReleaseLibraries,
 * looks the function up by name and stores the address. ReleaseLibraries frees the libraries and
 * forgets every address, so a later call binds again.
 */
#include "runtime/win32/dynamic_calls.h"

#include <array>
#include <cstddef>
#include <string>

#include "runtime/process.h"

namespace rt::win32::dll {
namespace {

struct CallName {
  Library library;
  const char* name;
};

#define PICBATCH_GDIPLUS_NAME(name, declaration) {Library::Gdiplus, #name},
#define PICBATCH_OLE32_NAME(name, declaration) {Library::Ole32, #name},
#define PICBATCH_SHELL32_NAME(name, declaration) {Library::Shell32, #name},
constexpr CallName kCallNames[] = {PICBATCH_GDIPLUS_CALLS(PICBATCH_GDIPLUS_NAME)
                                       PICBATCH_OLE32_CALLS(PICBATCH_OLE32_NAME)
                                           PICBATCH_SHELL32_CALLS(PICBATCH_SHELL32_NAME)};
#undef PICBATCH_GDIPLUS_NAME
#undef PICBATCH_OLE32_NAME
#undef PICBATCH_SHELL32_NAME

// In the order of the Library enumeration, which indexes it: Gdiplus, Ole32, Shell32.
constexpr std::array<const char*, 3> kLibraryFiles = {"gdiplus.dll", "ole32.dll", "shell32.dll"};

struct Bound {
  std::array<HMODULE, kLibraryFiles.size()> libraries{};
  std::array<FARPROC, std::size(kCallNames)> calls{};
};

Bound& TheBound() {
  static Bound bound;
  return bound;
}

// The report reads, for example, "what (ole32.dll, CLSIDFromString)"; the process then ends.
[[noreturn]] void CannotBind(const CallName& call, const char* what) {
  std::string fault = what;
  fault += " (";
  fault += kLibraryFiles[static_cast<std::size_t>(call.library)];
  fault += ", ";
  fault += call.name;
  fault += ")";
  ShowFatalErrorAndExit(fault);
}

}  // namespace

FARPROC Bind(Call call) {
  Bound& bound = TheBound();
  const auto index = static_cast<std::size_t>(call);
  if (bound.calls[index] != nullptr) {
    return bound.calls[index];
  }
  const CallName& name = kCallNames[index];
  HMODULE& library = bound.libraries[static_cast<std::size_t>(name.library)];
  if (library == nullptr) {
    library = ::LoadLibraryA(kLibraryFiles[static_cast<std::size_t>(name.library)]);
    if (library == nullptr) {
      CannotBind(name, "a library of the system cannot be loaded");
    }
  }
  const FARPROC address = ::GetProcAddress(library, name.name);
  if (address == nullptr) {
    CannotBind(name, "a function of the system cannot be found");
  }
  bound.calls[index] = address;
  return address;
}

void ReleaseLibraries() {
  Bound& bound = TheBound();
  for (HMODULE& library : bound.libraries) {
    if (library != nullptr) {
      ::FreeLibrary(library);
      library = nullptr;
    }
  }
  // The cached addresses point into the unloaded libraries, so they go as well.
  bound.calls.fill(nullptr);
}

}  // namespace rt::win32::dll
