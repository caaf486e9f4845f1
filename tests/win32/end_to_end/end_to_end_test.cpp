// The real picbatch.exe, started as a person starts it and used through its windows from this
// process: a whole conversion, and the fatal report when gdiplus.dll cannot be bound.
#include <windows.h>
// windows.h first: the headers below rely on its types.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "end_to_end/person_at_the_screen.h"
#include "end_to_end/screenshot.h"
#include "runtime/path.h"
#include "support/pictures.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"

namespace {

using end_to_end::PersonAtTheScreen;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

const std::wstring kMainTitle = L"墨岚图片格式批量转换器";
const std::wstring kSettingsTitle = L"转换设置";

// "配置", "保存目录" and "转换格式" in GBK, as they stand in config.ini.
const std::string kSection = "\xC5\xE4\xD6\xC3";
const std::string kSaveFolderKey = "\xB1\xA3\xB4\xE6\xC4\xBF\xC2\xBC";
const std::string kFormatCodeKey = "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD";

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  const int units = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                          wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(units));
  return wide;
}

// Wine binds no gdiplus.dll for a program of this name while this lives, as a system without
// the library would.
class GdiplusDisabledFor {
 public:
  explicit GdiplusDisabledFor(const std::wstring& program)
      : key_(L"Software\\Wine\\AppDefaults\\" + program + L"\\DllOverrides") {
    HKEY overrides = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          &overrides, nullptr) == ERROR_SUCCESS) {
      const wchar_t disabled[] = L"";
      ::RegSetValueExW(overrides, L"gdiplus", 0, REG_SZ, reinterpret_cast<const BYTE*>(disabled),
                       sizeof disabled);
      ::RegCloseKey(overrides);
    }
  }
  ~GdiplusDisabledFor() { ::RegDeleteKeyW(HKEY_CURRENT_USER, key_.c_str()); }
  GdiplusDisabledFor(const GdiplusDisabledFor&) = delete;
  GdiplusDisabledFor& operator=(const GdiplusDisabledFor&) = delete;

 private:
  std::wstring key_;
};

// Programs started while this lives see a display scaled to `dpi` dots per inch (96 is 100%).
class DisplayScale {
 public:
  explicit DisplayScale(DWORD dpi) {
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                          KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &desktop_,
                          nullptr) != ERROR_SUCCESS) {
      desktop_ = nullptr;
      return;
    }
    DWORD size = sizeof before_;
    hadBefore_ = ::RegQueryValueExW(desktop_, L"LogPixels", nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(&before_), &size) == ERROR_SUCCESS;
    ::RegSetValueExW(desktop_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                     sizeof dpi);
  }
  ~DisplayScale() {
    if (desktop_ == nullptr) {
      return;
    }
    if (hadBefore_) {
      ::RegSetValueExW(desktop_, L"LogPixels", 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&before_), sizeof before_);
    } else {
      ::RegDeleteValueW(desktop_, L"LogPixels");
    }
    ::RegCloseKey(desktop_);
  }
  DisplayScale(const DisplayScale&) = delete;
  DisplayScale& operator=(const DisplayScale&) = delete;

 private:
  HKEY desktop_ = nullptr;
  DWORD before_ = 0;
  bool hadBefore_ = false;
};

RECT ScreenRectOf(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

RECT ClientOnScreen(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

// A copy of the program in a folder of its own, where it keeps its config.ini.
class EndToEndTest : public ::testing::Test {
 protected:
  EndToEndTest() {
    EXPECT_NE(::CopyFileA(PICBATCH_EXE, program.c_str(), TRUE), FALSE) << PICBATCH_EXE;
  }

  std::string Picture(const std::string& name, std::uint32_t width, std::uint8_t seed) const {
    const std::string path = pictures.File(name);
    const rt::Bytes bmp = testing_support::MakeBmp24(width, 3, seed);
    WriteWholeFile(path, std::string(bmp.begin(), bmp.end()));
    return path;
  }

  TempFolder programFolder;
  TempFolder pictures;
  TempFolder out;
  const std::string program = programFolder.File("picbatch.exe");
};

TEST_F(EndToEndTest, TwoPicturesBecomePngFilesAndTheSettingsAreStored) {
  const std::string first = Picture("first.bmp", 4, 10);
  const std::string second = Picture("second.bmp", 5, 90);
  PersonAtTheScreen person(Wide(program), L"");
  ASSERT_TRUE(person.Started());
  const HWND main = person.WaitForWindow(kMainTitle);
  ASSERT_NE(main, nullptr);

  for (const std::string& picture : {first, second}) {
    person.ClickToolbar(main, toolbar::kAddPicture);
    const HWND dialog = person.WaitForDialog();
    ASSERT_NE(dialog, nullptr) << "the file dialog";
    person.Confirm(dialog, Wide(picture));
  }
  person.ClickToolbar(main, toolbar::kSaveFolder);
  const HWND chooser = person.WaitForDialog();
  ASSERT_NE(chooser, nullptr) << "the folder chooser";
  person.Confirm(chooser, Wide(out.Path()));

  EXPECT_TRUE(end_to_end::SaveScreenshot(main, "main-window"));

  person.ClickToolbar(main, toolbar::kSettings);
  const HWND settings = person.WaitForWindow(kSettingsTitle);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(end_to_end::SaveScreenshot(settings, "settings-window"));
  // The settings window is modal over the main window, owned by a hidden window of the
  // program's runtime and so without a taskbar button of its own.
  EXPECT_EQ(::IsWindowEnabled(main), FALSE);
  const HWND owner = ::GetWindow(settings, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_NE(owner, main);
  EXPECT_EQ(::IsWindowVisible(owner), FALSE);
  EXPECT_EQ(::GetWindowThreadProcessId(owner, nullptr), ::GetWindowThreadProcessId(main, nullptr));
  EXPECT_EQ(::GetWindowLongW(settings, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(::GetWindow(main, GW_OWNER), nullptr);
  EXPECT_NE(::GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  person.Pick(settings, 4);  // "png"
  person.Close(settings);
  ASSERT_NE(person.WaitForWindowGone(settings), nullptr);
  EXPECT_NE(::IsWindowEnabled(main), FALSE) << "enabled again once the settings window closed";

  person.ClickToolbar(main, toolbar::kStartConversion);
  const HWND end = person.WaitForDialog();
  ASSERT_NE(end, nullptr) << "the end message";
  EXPECT_EQ(PersonAtTheScreen::TextOf(end), L"信息：");
  EXPECT_EQ(PersonAtTheScreen::MessageText(end), L"图片转换完毕!");
  person.Confirm(end, L"");
  person.Close(main);
  EXPECT_EQ(person.ExitCode(), 0);

  int number = 1;
  for (const std::string& picture : {first, second}) {
    const std::string output = out.File(std::to_string(number++) + ".png");
    ASSERT_EQ(ReadWholeFile(output).substr(1, 3), "PNG") << output;
    const testing_support::Decoded converted = testing_support::DecodeFile(output);
    const testing_support::Decoded original = testing_support::DecodeFile(picture);
    ASSERT_GT(original.width, 0U);
    EXPECT_EQ(converted.width, original.width) << output;
    EXPECT_EQ(converted.pixels, original.pixels) << output;
  }
  EXPECT_EQ(ReadWholeFile(programFolder.File("config.ini")),
            "[" + kSection + "]\r\n" + kSaveFolderKey + "=" + out.Path() + "\r\n" + kFormatCodeKey +
                "=5\r\n");
}

TEST_F(EndToEndTest, GdiplusThatCannotBeBoundEndsTheProgramWithTheFatalReport) {
  const std::string picture = Picture("picture.bmp", 4, 0);
  // Settings stored before: the run asks nothing, and the report must change nothing.
  const std::string settings = "[" + kSection + "]\r\n" + kSaveFolderKey + "=" + out.Path() +
                               "\r\n" + kFormatCodeKey + "=5\r\n";
  WriteWholeFile(programFolder.File("config.ini"), settings);
  const GdiplusDisabledFor disabled(L"picbatch.exe");
  PersonAtTheScreen person(Wide(program), L"");
  ASSERT_TRUE(person.Started());
  const HWND main = person.WaitForWindow(kMainTitle);
  ASSERT_NE(main, nullptr) << "gdiplus.dll is bound only at the first conversion";

  person.ClickToolbar(main, toolbar::kAddPicture);
  const HWND dialog = person.WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  person.Confirm(dialog, Wide(picture));
  person.ClickToolbar(main, toolbar::kStartConversion);

  const HWND report = person.WaitForDialog();
  ASSERT_NE(report, nullptr) << "the fatal report";
  const std::wstring fault = PersonAtTheScreen::MessageText(report);
  EXPECT_NE(fault.find(L"gdiplus.dll"), std::wstring::npos);
  EXPECT_NE(fault.find(L"GdiplusStartup"), std::wstring::npos);
  person.Confirm(report, L"");
  EXPECT_EQ(person.ExitCode(), -1);
  EXPECT_EQ(ReadWholeFile(programFolder.File("config.ini")), settings);
  EXPECT_FALSE(testing_support::Exists(out.File("1.png")));
}

// At 100%, 150% and 200% the windows keep their layout, scaled: the toolbar in one row above
// the list, every control inside its window. The screenshots show that nothing is cut. Esc
// closes them.
TEST_F(EndToEndTest, WindowsKeepTheirLayoutAtEveryDisplayScale) {
  // Coordinates of the program's windows as the screen has them, whatever the scale.
  ::SetProcessDPIAware();
  for (const DWORD dpi : {96U, 144U, 192U}) {
    const std::string scale = std::to_string(dpi * 100 / 96);
    const DisplayScale scaled(dpi);
    PersonAtTheScreen person(Wide(program), L"");
    const HWND main = person.WaitForWindow(kMainTitle);
    ASSERT_NE(main, nullptr) << scale;
    const HWND toolbar = ::FindWindowExW(main, nullptr, L"ToolbarWindow32", nullptr);
    const HWND list = ::FindWindowExW(main, nullptr, L"ListBox", nullptr);
    EXPECT_EQ(::SendMessageW(toolbar, TB_GETROWS, 0, 0), 1) << scale;
    EXPECT_LE(ScreenRectOf(toolbar).bottom, ScreenRectOf(list).top) << scale;
    EXPECT_TRUE(Inside(ScreenRectOf(list), ClientOnScreen(main))) << scale;
    // The list starts at 56 design pixels below the client area's top.
    EXPECT_EQ(ScreenRectOf(list).top - ClientOnScreen(main).top,
              ::MulDiv(56, static_cast<int>(dpi), 96))
        << scale;
    EXPECT_TRUE(end_to_end::SaveScreenshot(main, "main-window-" + scale)) << scale;

    person.ClickToolbar(main, toolbar::kSettings);
    const HWND settings = person.WaitForWindow(kSettingsTitle);
    ASSERT_NE(settings, nullptr) << scale;
    const HWND label = ::FindWindowExW(settings, nullptr, L"Static", nullptr);
    const HWND dropDown = ::FindWindowExW(settings, nullptr, L"ComboBox", nullptr);
    EXPECT_TRUE(Inside(ScreenRectOf(label), ClientOnScreen(settings))) << scale;
    EXPECT_TRUE(Inside(ScreenRectOf(dropDown), ClientOnScreen(settings))) << scale;
    EXPECT_LE(ScreenRectOf(label).right, ScreenRectOf(dropDown).left) << scale;
    EXPECT_TRUE(end_to_end::SaveScreenshot(settings, "settings-window-" + scale)) << scale;
    // Esc closes each window whichever control has the focus, the settings window first.
    person.PressEscape(dropDown);
    ASSERT_NE(person.WaitForWindowGone(settings), nullptr) << scale;
    person.PressEscape(list);
    EXPECT_EQ(person.ExitCode(), 0) << scale;
  }
}

}  // namespace
