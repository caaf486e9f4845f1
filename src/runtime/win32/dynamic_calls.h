// Functions of gdiplus.dll, ole32.dll and shell32.dll, bound by name the first time each is
// called. One list per library names every function the program uses from it, with the
// declaration that gives the bound address its type. A library or function that cannot be bound
// shows the fatal error report naming both, and the process ends at that first call. The
// libraries stay loaded until the orderly end releases them.
#pragma once

#include <windows.h>
// windows.h first: the headers below rely on its types.
#include <gdiplus.h>
#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <bit>

// X(name, declaration)
#define PICBATCH_GDIPLUS_CALLS(X)                                                \
  X(GdiplusStartup, Gdiplus::GdiplusStartup)                                     \
  X(GdiplusShutdown, Gdiplus::GdiplusShutdown)                                   \
  X(GdipCreateBitmapFromStream, Gdiplus::DllExports::GdipCreateBitmapFromStream) \
  X(GdipSaveImageToStream, Gdiplus::DllExports::GdipSaveImageToStream)           \
  X(GdipDisposeImage, Gdiplus::DllExports::GdipDisposeImage)                     \
  X(GdipGetImageWidth, Gdiplus::DllExports::GdipGetImageWidth)                   \
  X(GdipGetImageHeight, Gdiplus::DllExports::GdipGetImageHeight)                 \
  X(GdipBitmapGetPixel, Gdiplus::DllExports::GdipBitmapGetPixel)

#define PICBATCH_OLE32_CALLS(X)                     \
  X(OleInitialize, ::OleInitialize)                 \
  X(OleUninitialize, ::OleUninitialize)             \
  X(CLSIDFromString, ::CLSIDFromString)             \
  X(CreateStreamOnHGlobal, ::CreateStreamOnHGlobal) \
  X(GetHGlobalFromStream, ::GetHGlobalFromStream)   \
  X(CoTaskMemFree, ::CoTaskMemFree)

#define PICBATCH_SHELL32_CALLS(X)                 \
  X(ShellExecuteA, ::ShellExecuteA)               \
  X(SHBrowseForFolderW, ::SHBrowseForFolderW)     \
  X(SHGetPathFromIDListW, ::SHGetPathFromIDListW) \
  X(DragAcceptFiles, ::DragAcceptFiles)           \
  X(DragQueryFileW, ::DragQueryFileW)             \
  X(DragFinish, ::DragFinish)

namespace rt::win32::dll {

enum class Library { Gdiplus, Ole32, Shell32 };

#define PICBATCH_CALL_ENUMERATOR(name, declaration) name,
enum class Call {
  PICBATCH_GDIPLUS_CALLS(PICBATCH_CALL_ENUMERATOR) PICBATCH_OLE32_CALLS(PICBATCH_CALL_ENUMERATOR)
      PICBATCH_SHELL32_CALLS(PICBATCH_CALL_ENUMERATOR)
};
#undef PICBATCH_CALL_ENUMERATOR

// The address of `call`, bound now if it was not yet. Shows the fatal error report and ends the
// process when it cannot be bound; never returns null.
FARPROC Bind(Call call);

// Unloads every library bound so far; a later call binds its function anew.
void ReleaseLibraries();

// One function per bound call, with the declaration's parameters and result.
#define PICBATCH_CALL_FUNCTION(name, declaration)                                   \
  template <typename... Arguments>                                                  \
  auto name(Arguments... arguments) {                                               \
    return std::bit_cast<decltype(&(declaration))>(Bind(Call::name))(arguments...); \
  }
PICBATCH_GDIPLUS_CALLS(PICBATCH_CALL_FUNCTION)
PICBATCH_OLE32_CALLS(PICBATCH_CALL_FUNCTION)
PICBATCH_SHELL32_CALLS(PICBATCH_CALL_FUNCTION)
#undef PICBATCH_CALL_FUNCTION

}  // namespace rt::win32::dll
