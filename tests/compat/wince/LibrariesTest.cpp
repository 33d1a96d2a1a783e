/*
 * Checks the emulated device's libraries and a few of their exports: which exports each library
 * answers by exact name, how profile lines remove libraries and exports, and how load counts keep
 * a module alive. The rest drives single exports through profile lines: the device identity and
 * the output sizes it accepts, adapter records linked inside the caller's buffer, vibration
 * results and capabilities, and file dialog answers taken from a queue. Several tests then read
 * the journal lines that `CallsTo` returns to see how each call was recorded.
 */
#include "tests/compat/wince/DeviceFixture.h"

namespace {

TEST_F(DeviceTest, EveryExportIsFoundByItsExactName) {
  struct Library {
    const char16_t* name;
    std::vector<const char16_t*> exports;
  };
  const Library libraries[] = {
      {u"GX.dll",
       {u"?GXOpenDisplay@@YAHPAUHWND__@@K@Z", u"?GXCloseDisplay@@YAHXZ", u"?GXBeginDraw@@YAPAXXZ",
        u"?GXEndDraw@@YAHXZ", u"?GXOpenInput@@YAHXZ", u"?GXCloseInput@@YAHXZ",
        u"?GXGetDisplayProperties@@YA?AUGXDisplayProperties@@XZ", u"?GXSuspend@@YAHXZ", u"?GXResume@@YAHXZ",
        u"?GXSetViewport@@YAHKKKK@Z", u"?GXIsDisplayDRAMBuffer@@YAHXZ"}},
      {u"aygshell.dll", {u"SHFullScreen", u"Vibrate", u"VibrateStop", u"VibrateGetDeviceCaps"}},
      {u"coredll.dll", {u"UnregisterFunc1", u"KernelIoControl"}},
      {u"iphlpapi.dll", {u"GetAdaptersInfo"}},
  };
  for (const Library& library : libraries) {
    HMODULE module = LoadLibraryW(library.name);
    ASSERT_NE(module, nullptr);
    for (const char16_t* name : library.exports) EXPECT_NE(GetProcAddressW(module, name), nullptr);
    // The lowercase name is tried in every library, including aygshell.dll where "SHFullScreen"
    // exists, so a miss there shows export lookup is case-sensitive.
    EXPECT_EQ(GetProcAddressW(module, u"shfullscreen"), nullptr) << "export names are exact";
    // Each module is loaded once here, so this one FreeLibrary is expected to succeed.
    EXPECT_TRUE(FreeLibrary(module));
  }
}

TEST_F(DeviceTest, MissingLibraryOrExportAnswersNull) {
  // "gapi off" is what makes GX.dll fail to load below. The other two lines name what to remove,
  // and the loads of "AYGSHELL.DLL" and "CoreDll.dll" show library names match whatever their
  // case.
  Profile("library-missing aygshell.dll\nexport-missing UnregisterFunc1\ngapi off");
  EXPECT_EQ(LoadLibraryW(u"AYGSHELL.DLL"), nullptr);
  EXPECT_EQ(LoadLibraryW(u"GX.dll"), nullptr);
  HMODULE core = LoadLibraryW(u"CoreDll.dll");
  ASSERT_NE(core, nullptr);
  // Only the named export is removed; KernelIoControl from the same library still answers.
  EXPECT_EQ(GetProcAddressW(core, u"UnregisterFunc1"), nullptr);
  EXPECT_NE(GetProcAddressW(core, u"KernelIoControl"), nullptr);
  EXPECT_EQ(LoadLibraryW(u"nothing.dll"), nullptr);
}

TEST_F(DeviceTest, FreedLibraryNoLongerAnswers) {
  HMODULE core = LoadLibraryW(u"coredll.dll");
  // A second load returns the same handle, so two loads now hold it and only the second
  // FreeLibrary makes its exports stop answering.
  EXPECT_EQ(LoadLibraryW(u"coredll.dll"), core);
  FreeLibrary(core);
  EXPECT_NE(GetProcAddressW(core, u"KernelIoControl"), nullptr) << "one load still holds it";
  FreeLibrary(core);
  EXPECT_EQ(GetProcAddressW(core, u"KernelIoControl"), nullptr);
}

TEST_F(DeviceTest, IdentityAnswersOnlyForTheSizesItAccepts) {
  // Only an output size of 16 is accepted, so the 512-byte request fails. The id's eight hex
  // digits give four bytes: got is 4, out[0] is 0x0a and out[3] is 0x3d.
  Profile("device-id 0a1b2c3d\ndevice-id-sizes 16");
  auto request = reinterpret_cast<KernelIoControlProc>(GetProcAddressW(LoadLibraryW(u"coredll.dll"), u"KernelIoControl"));
  uint8_t out[512] = {};
  DWORD got = 0;
  EXPECT_FALSE(request(IOCTL_HAL_GET_DEVICEID, nullptr, 0, out, 512, &got));
  EXPECT_TRUE(request(IOCTL_HAL_GET_DEVICEID, nullptr, 0, out, 16, &got));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(out[0], 0x0a);
  EXPECT_EQ(out[3], 0x3d);
}

TEST_F(DeviceTest, AdapterRecordsAreLinkedInsideTheCallersBuffer) {
  Profile("adapters 00-0a-95-9d-68-16 02:00:00:00:00:01");
  auto adaptersInfo =
      reinterpret_cast<GetAdaptersInfoProc>(GetProcAddressW(LoadLibraryW(u"iphlpapi.dll"), u"GetAdaptersInfo"));
  // The size starts at one record while the profile lists two adapters. The first call answers
  // ERROR_BUFFER_OVERFLOW and writes the needed size, two records, back into size; the retry with
  // that size succeeds.
  ULONG size = sizeof(IP_ADAPTER_INFO);
  std::vector<IP_ADAPTER_INFO> buffer(2);
  EXPECT_EQ(adaptersInfo(buffer.data(), &size), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, 2 * sizeof(IP_ADAPTER_INFO));
  EXPECT_EQ(adaptersInfo(buffer.data(), &size), ERROR_SUCCESS);
  // The first adapter is written with dashes and the second with colons; its bytes 2 (0x95) and 5
  // (0x01) show both separators are read.
  EXPECT_EQ(buffer[0].Next, &buffer[1]);
  EXPECT_EQ(buffer[1].Next, nullptr);
  EXPECT_EQ(buffer[0].Address[2], 0x95);
  EXPECT_EQ(buffer[1].Address[5], 0x01);
  // An "adapters" line with no addresses makes the call answer ERROR_NO_DATA.
  Profile("adapters");
  EXPECT_EQ(adaptersInfo(buffer.data(), &size), ERROR_NO_DATA);
}

TEST_F(DeviceTest, VibrationWithoutNotePlayerAnswersNotImplemented) {
  Profile("vibrate-result notimpl\nvibrate-caps 3 0");
  HMODULE shell = LoadLibraryW(u"aygshell.dll");
  auto caps = reinterpret_cast<VibrateGetDeviceCapsProc>(GetProcAddressW(shell, u"VibrateGetDeviceCaps"));
  auto vibrate = reinterpret_cast<VibrateProc>(GetProcAddressW(shell, u"Vibrate"));
  // "vibrate-caps 3 0" sets the amplitude answer to 3 and the frequency answer to 0.
  EXPECT_EQ(caps(VDC_AMPLITUDE), 3);
  EXPECT_EQ(caps(VDC_FREQUENCY), 0);
  VIBRATENOTE note{500, 3, 1};
  // With "vibrate-result notimpl" the call with a note answers E_NOTIMPL, while the call with no
  // notes below still answers S_OK; both are journalled.
  EXPECT_EQ(vibrate(1, &note, FALSE, 500), E_NOTIMPL);
  EXPECT_EQ(vibrate(0, nullptr, TRUE, INFINITE), S_OK);
  std::vector<std::string> calls = CallsTo("Vibrate");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].find("{500 3 1}"), std::string::npos) << calls[0];
}

TEST_F(DeviceTest, DialogAnswersComeFromTheProfileQueue) {
  // Queued answers are used in order: the save dialog takes the path, and the open dialog after it
  // takes the cancel and leaves the file buffer untouched.
  Profile("dialog \\My Documents\\a.bmp\ndialog-cancel");
  char16_t file[260] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = u"Bitmaps\0*.bmp\0";
  dialog.lpstrFile = file;
  dialog.nMaxFile = 260;
  dialog.Flags = OFN_HIDEREADONLY;
  EXPECT_TRUE(GetSaveFileNameW(&dialog));
  EXPECT_EQ(std::u16string(file), u"\\My Documents\\a.bmp");
  file[0] = 0;
  EXPECT_FALSE(GetOpenFileNameW(&dialog));
  EXPECT_EQ(file[0], 0);
  std::vector<std::string> calls = CallsTo("GetSaveFileNameW");
  ASSERT_EQ(calls.size(), 1u);
  // The journal writes the filter's NUL separators as bars, and the flags in hex; OFN_HIDEREADONLY
  // shows as 0x4.
  EXPECT_NE(calls[0].find("filter \"Bitmaps|*.bmp\""), std::string::npos) << calls[0];
  EXPECT_NE(calls[0].find("flags 0x4"), std::string::npos) << calls[0];
}

TEST_F(DeviceTest, DialogJournalTellsBarsInsideATextFromPairs) {
  char16_t file[260] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFile = file;
  dialog.nMaxFile = 260;
  dialog.lpstrFilter = u"Text|*.txt\0";
  GetOpenFileNameW(&dialog);
  dialog.lpstrFilter = u"Text\0*.txt\0";
  GetOpenFileNameW(&dialog);
  std::vector<std::string> calls = CallsTo("GetOpenFileNameW");
  ASSERT_EQ(calls.size(), 2u);
  // A bar already inside the filter text is journalled as "\|", so it reads apart from the bar
  // that stands for a NUL separator.
  EXPECT_NE(calls[0].find("filter \"Text\\|*.txt\""), std::string::npos) << calls[0];
  EXPECT_NE(calls[1].find("filter \"Text|*.txt\""), std::string::npos) << calls[1];
}

}  // namespace
