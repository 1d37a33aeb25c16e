// Named mutexes, handles, module file names, run-time loading and the DllMain caller.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/fault.h"
#include "platform/win/win_fixture.h"
#include "win/kernel_object_internal.h"
#include "win/module.h"
#include "win/module_hooks.h"
#include "win/mutex.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

// An empty subclass, so these tests run under their own suite name with WinTest's setup.
class KernelObjectTest : public WinTest {};

TEST_F(KernelObjectTest, NamedMutexIsSharedAndLivesWhileAHandleIsOpen) {
    // A nonzero last error beforehand proves that CreateMutexW itself sets ERROR_SUCCESS for a new
    // name.
    SetLastError(12345);
    HANDLE first = CreateMutexW(nullptr, FALSE, L"Mirandolex_ARX");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateMutexW(nullptr, TRUE, L"Mirandolex_ARX");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // A second create of the same name gives a distinct handle to the one shared object, signalled
    // by ERROR_ALREADY_EXISTS.
    EXPECT_EQ(win::objectOf(first), win::objectOf(second));

    HANDLE other = CreateMutexW(nullptr, FALSE, L"mirandolex_arx");  // names are case-sensitive
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE unnamed = CreateMutexW(nullptr, TRUE, nullptr);
    EXPECT_EQ(ReleaseMutex(unnamed), TRUE);
    // The unnamed mutex starts owned; after one release it is no longer owned, so a second release
    // fails with ERROR_NOT_OWNER.
    EXPECT_EQ(ReleaseMutex(unnamed), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

    for (HANDLE h : {first, second, other, unnamed}) EXPECT_EQ(CloseHandle(h), TRUE);
    // Each handle closes once; closing it again gives ERROR_INVALID_HANDLE.
    EXPECT_EQ(CloseHandle(first), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HANDLE again = CreateMutexW(nullptr, FALSE, L"Mirandolex_ARX");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));  // the old one is gone

    // resetHost drops every open handle, so the count is 0, again is no longer valid and the name
    // can be created afresh.
    resetHost();
    EXPECT_EQ(win::openHandleCount(), 0);
    EXPECT_EQ(CloseHandle(again), FALSE);
    CreateMutexW(nullptr, FALSE, L"Mirandolex_ARX");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    fault::arm("CreateMutexW");
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, L"Mirandolex_ARX"), nullptr);
    // An armed CreateMutexW returns null with ERROR_ACCESS_DENIED.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// Module file names need a drive that holds the binaries: C: is "/" here.
class ModuleTest : public WinTest {
protected:
    // With no drives configured, the executable's path is expected under C:\; resetHost is called
    // after clearing so the emptied configuration applies.
    void SetUp() override {
        WinTest::SetUp();
        config_.drives.clear();
        resetHost();
    }
    // realpath resolves links such as /proc/self/exe to the file the module lookup reports; if it
    // fails, the path is used as given.
    static std::string realPath(const std::string& path) {
        char resolved[PATH_MAX];
        return realpath(path.c_str(), resolved) ? resolved : path;
    }
};

TEST_F(ModuleTest, FileNameOfTheExecutableAndOfALibrary) {
    const std::wstring exe = win::toWindows(realPath("/proc/self/exe"));
    ASSERT_EQ(exe.rfind(L"C:\\", 0), 0u);
    wchar_t buffer[MAX_PATH];
    // The result is the name's length without its terminator.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH), exe.size());
    EXPECT_EQ(buffer, exe);
    EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, MAX_PATH), exe.size());
    // Any address inside the executable, here a member function of this fixture, maps to the
    // executable's handle.
    EXPECT_EQ(win::moduleHandleOf(reinterpret_cast<const void*>(&realPath)),
              GetModuleHandleW(nullptr));

    // The platform library holds RegCloseKey's neighbour GetModuleFileNameW.
    HMODULE platform = win::moduleHandleOf(reinterpret_cast<const void*>(&GetModuleFileNameW));
    // The library holding GetModuleFileNameW is a module of its own, and dladdr gives its file
    // name for comparison.
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(platform, GetModuleHandleW(nullptr));
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(&GetModuleFileNameW), &info), 0);
    const std::wstring library = win::toWindows(realPath(info.dli_fname));
    EXPECT_EQ(GetModuleFileNameW(platform, buffer, MAX_PATH), library.size());
    EXPECT_EQ(buffer, library);
    // The library is found by its file name written in upper case.
    EXPECT_EQ(GetModuleHandleW(L"LIBMDLXPLATFORM.SO"), platform);

    // Windows truncation: cut, terminated, nSize returned.
    wchar_t small[6];
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 6), 6u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // small holds the first 5 characters of the path and a terminator.
    EXPECT_EQ(std::wstring(small), exe.substr(0, 5));

    int local = 0;
    // The address of a local variable lies in no module, so the call gives 0 and
    // ERROR_MOD_NOT_FOUND.
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&local), buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    fault::arm("GetModuleFileNameW");
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH), 0u);
}

TEST_F(ModuleTest, FileNameNeedsADriveHoldingTheFile) {
    // Mapping only C: to the test root, which does not hold the executable, leaves no drive for
    // its path, so the call gives 0 with ERROR_PATH_NOT_FOUND.
    config_.drives[L'C'] = root();
    resetHost();
    wchar_t buffer[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ModuleTest, LoadLibraryGetProcAddressFreeLibrary) {
    double (*cosine)(double) = &::cos;
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(cosine), &info), 0);
    const std::string libm = realPath(info.dli_fname);
    const std::filesystem::path file(libm);
    // libm is found through the address of cos, and drive L: is mapped to its directory so it can
    // be loaded by a Windows path.
    config_.drives[L'L'] = file.parent_path().string();
    resetHost();

    const std::wstring byPath = L"l:/" + file.filename().wstring();
    // A lower-case drive letter and a forward slash are accepted; loading by the bare file name
    // afterwards gives the same handle.
    HMODULE byDrive = LoadLibraryW(byPath.c_str());
    ASSERT_NE(byDrive, nullptr);
    EXPECT_EQ(byDrive, win::moduleHandleOf(reinterpret_cast<const void*>(cosine)));
    HMODULE byName = LoadLibraryW(file.filename().wstring().c_str());
    EXPECT_EQ(byName, byDrive);
    FARPROC proc = GetProcAddress(byDrive, "cos");
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(reinterpret_cast<double (*)(double)>(reinterpret_cast<void*>(proc))(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(byDrive, "no_such_function"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    wchar_t buffer[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(byDrive, buffer, MAX_PATH), 0u);
    // The reported name uses the upper-case drive letter and a backslash.
    EXPECT_EQ(std::wstring(buffer), L"L:\\" + file.filename().wstring());

    EXPECT_EQ(FreeLibrary(byName), TRUE);
    EXPECT_EQ(FreeLibrary(byDrive), TRUE);
    // Each of the two loads needs its own FreeLibrary; a third fails.
    EXPECT_EQ(FreeLibrary(byDrive), FALSE);

    EXPECT_EQ(LoadLibraryW(L"C:\\no\\such.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // This name cannot be loaded here, so the call returns null.
    EXPECT_EQ(LoadLibraryW(L"hhctrl.ocx"), nullptr);
    fault::arm("LoadLibraryW");
    EXPECT_EQ(LoadLibraryW(byPath.c_str()), nullptr);
}

// One recorded call of TestDllMain; entryCalls is global because the entry point is a plain
// function pointer and cannot carry state.
struct EntryCall {
    HINSTANCE instance;
    DWORD reason;
};
std::vector<EntryCall> entryCalls;

BOOL WINAPI TestDllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    entryCalls.push_back({instance, reason});
    return TRUE;
}

TEST(DllEntry, AttachOnConstructionDetachOnDestruction) {
    // entryCalls outlives each test, so it is cleared first.
    entryCalls.clear();
    {
        // Construction calls the entry point once with DLL_PROCESS_ATTACH and the executable's
        // handle; leaving the block destroys the caller, which calls it with DLL_PROCESS_DETACH
        // and the same instance.
        mdlx::win::DllEntryCaller caller(&TestDllMain);
        EXPECT_TRUE(caller.attached());
        ASSERT_EQ(entryCalls.size(), 1u);
        EXPECT_EQ(entryCalls[0].reason, DLL_PROCESS_ATTACH);
        EXPECT_EQ(entryCalls[0].instance, GetModuleHandleW(nullptr));
    }
    ASSERT_EQ(entryCalls.size(), 2u);
    EXPECT_EQ(entryCalls[1].reason, DLL_PROCESS_DETACH);
    EXPECT_EQ(entryCalls[1].instance, entryCalls[0].instance);
}

}  // namespace
}  // namespace mdlx::test
