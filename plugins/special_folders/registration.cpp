// What KZVFolderitemsPlugin registers: one global method per folder kind, and its
// "Create" twin, each taking a domain code and answering a folder item. Only the kinds
// with a shell folder answer one; the twins create nothing.
#include <windows.h>
#include <shlobj.h>

#include <rb/records.h>

#include "special_folders.h"

namespace {

// The shell folder each mapped folder kind answers, per domain (user, system-wide,
// local).
constexpr ShellFolders kDocuments{CSIDL_PERSONAL, CSIDL_COMMON_DOCUMENTS, kNoShellFolder};
// Only the system domain has a folder here. Code -32766 yields CSIDL_PROGRAM_FILES; -32763 or
// -32765 yields kNoShellFolder, and KindFolder then answers nil without calling the shell.
constexpr ShellFolders kApplications{kNoShellFolder, CSIDL_PROGRAM_FILES, kNoShellFolder};
constexpr ShellFolders kPictureDocuments{CSIDL_MYPICTURES, kNoShellFolder, kNoShellFolder};
// The one kind with a folder in all three domains. The initialisers are positional, in the order
// user, system, local, and all are plain ints, so swapping two still compiles but answers the
// wrong folder: code -32765 must reach CSIDL_LOCAL_APPDATA, the third.
constexpr ShellFolders kApplicationSupport{CSIDL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_LOCAL_APPDATA};
constexpr ShellFolders kAdminTools{CSIDL_ADMINTOOLS, CSIDL_COMMON_ADMINTOOLS, kNoShellFolder};
// Cookies, like the history and the internet cache below, belongs to one user's profile, so only
// kUserDomain leads to a folder.
constexpr ShellFolders kCookies{CSIDL_COOKIES, kNoShellFolder, kNoShellFolder};
constexpr ShellFolders kHistory{CSIDL_HISTORY, kNoShellFolder, kNoShellFolder};
constexpr ShellFolders kInternetCache{CSIDL_INTERNET_CACHE, kNoShellFolder, kNoShellFolder};

// One handler serves all the kinds without a shell folder. It takes the domain as int32_t although
// the answer does not depend on it, because the declared method has that parameter, as
// KindFolder's does.
const auto NoFolder = Fixed<REALfolderItem, int32_t>;

// The kind is turned into text and joined with the literal after it: Documents gives
// "DocumentsFolderKZV(domain as integer) as folderitem". The kind arrives here through other
// macros, which expand it first, so a kind that is also the name of a macro would be registered
// under the wrong text.
#define KZV_FOLDER_DECLARATION(kind) #kind "FolderKZV(domain as integer) as folderitem"

// One folder kind: its plain method and its "Create" twin.
#define KZV_KIND(kind, function)                                   \
  FileSystemMethod(function, KZV_FOLDER_DECLARATION(kind)),        \
      FileSystemMethod(function, "Create" KZV_FOLDER_DECLARATION(kind))
// KZV_NO_FOLDER(Trash) becomes two entries, TrashFolderKZV and CreateTrashFolderKZV, both answered
// by NoFolder.
#define KZV_NO_FOLDER(kind) KZV_KIND(kind, NoFolder)
// The folder table is passed as a template argument, so each kind gets a function of its own that
// needs no lookup by name. This works because the tables are constants with static storage. Both
// names of a kind share the one function, so the twin answers exactly what the plain method does.
#define KZV_FOLDER(kind, folders) KZV_KIND(kind, KindFolder<folders>)

// Four kinds here use KZV_FOLDER: Applications, Documents, ApplicationSupport and
// PictureDocuments. They fill 8 entries, and the other 124 kinds fill 248 with NoFolder. To map
// another kind, give it a ShellFolders table above, switch its row to KZV_FOLDER and add its rows
// to the tables in the tests, which expect nil from it until then.
REALmethodDefinition gKindMethods[] = {
    KZV_NO_FOLDER(System), KZV_NO_FOLDER(Desktop), KZV_NO_FOLDER(SystemDesktop), KZV_NO_FOLDER(Trash),
    KZV_NO_FOLDER(SystemTrash), KZV_NO_FOLDER(WhereToEmptyTrash), KZV_NO_FOLDER(PrintMonitorDocs),
    KZV_NO_FOLDER(Startup), KZV_NO_FOLDER(Shutdown), KZV_NO_FOLDER(AppleMenu), KZV_NO_FOLDER(ControlPanel),
    KZV_NO_FOLDER(SystemControlPanel), KZV_NO_FOLDER(Extension), KZV_NO_FOLDER(Fonts), KZV_NO_FOLDER(Preferences),
    KZV_NO_FOLDER(SystemPreferences), KZV_NO_FOLDER(Temporary), KZV_NO_FOLDER(ExtensionDisabled),
    KZV_NO_FOLDER(ControlPanelDisabled), KZV_NO_FOLDER(SystemExtensionDisabled),
    KZV_NO_FOLDER(StartupItemsDisabled), KZV_NO_FOLDER(ShutdownItemsDisabled),
    KZV_FOLDER(Applications, kApplications), KZV_FOLDER(Documents, kDocuments), KZV_NO_FOLDER(VolumeRoot),
    KZV_NO_FOLDER(ChewableItems), KZV_FOLDER(ApplicationSupport, kApplicationSupport),
    KZV_NO_FOLDER(TextEncodings), KZV_NO_FOLDER(Stationery), KZV_NO_FOLDER(OpenDoc),
    KZV_NO_FOLDER(OpenDocShellPlugIns), KZV_NO_FOLDER(Editors), KZV_NO_FOLDER(OpenDocEditors),
    KZV_NO_FOLDER(OpenDocLibraries), KZV_NO_FOLDER(GenEditors), KZV_NO_FOLDER(Help), KZV_NO_FOLDER(InternetPlugIn),
    KZV_NO_FOLDER(ModemScripts), KZV_NO_FOLDER(PrinterDescription), KZV_NO_FOLDER(PrinterDriver),
    KZV_NO_FOLDER(ScriptingAdditions), KZV_NO_FOLDER(SharedLibraries), KZV_NO_FOLDER(Voices),
    KZV_NO_FOLDER(ControlStripModules), KZV_NO_FOLDER(Assistants), KZV_NO_FOLDER(Utilities),
    KZV_NO_FOLDER(AppleExtras), KZV_NO_FOLDER(ContextualMenuItems), KZV_NO_FOLDER(MacOSReadMes),
    KZV_NO_FOLDER(ALMModules), KZV_NO_FOLDER(ALMPreferences), KZV_NO_FOLDER(ALMLocations),
    KZV_NO_FOLDER(ColorSyncProfiles), KZV_NO_FOLDER(Themes), KZV_NO_FOLDER(Favorites), KZV_NO_FOLDER(Internet),
    KZV_NO_FOLDER(Appearance), KZV_NO_FOLDER(SoundSets), KZV_NO_FOLDER(DesktopPictures),
    KZV_NO_FOLDER(InternetSearchSites), KZV_NO_FOLDER(FindSupport), KZV_NO_FOLDER(FindByContent),
    KZV_NO_FOLDER(InstallerLogs), KZV_NO_FOLDER(Scripts), KZV_NO_FOLDER(FolderActions),
    KZV_NO_FOLDER(LauncherItems), KZV_NO_FOLDER(RecentApplications), KZV_NO_FOLDER(RecentDocuments),
    KZV_NO_FOLDER(RecentServers), KZV_NO_FOLDER(SpeakableItems), KZV_NO_FOLDER(Keychain),
    KZV_NO_FOLDER(QuickTimeExtensions), KZV_NO_FOLDER(DisplayExtensions), KZV_NO_FOLDER(Multiprocessing),
    KZV_NO_FOLDER(PrintingPlugIns), KZV_NO_FOLDER(DomainTopLevel), KZV_NO_FOLDER(DomainLibrary),
    KZV_NO_FOLDER(ColorSync), KZV_NO_FOLDER(ColorSyncCMM), KZV_NO_FOLDER(ColorSyncScripting),
    KZV_NO_FOLDER(Printers), KZV_NO_FOLDER(Speech), KZV_NO_FOLDER(CarbonLibrary), KZV_NO_FOLDER(Documentation),
    KZV_NO_FOLDER(DeveloperDocs), KZV_NO_FOLDER(DeveloperHelp), KZV_NO_FOLDER(ISSDownloads),
    KZV_NO_FOLDER(UserSpecificTmp), KZV_NO_FOLDER(CachedData), KZV_NO_FOLDER(Frameworks),
    KZV_NO_FOLDER(PrivateFrameworks), KZV_NO_FOLDER(ClassicDesktop), KZV_NO_FOLDER(Developer),
    KZV_NO_FOLDER(SystemSounds), KZV_NO_FOLDER(Components), KZV_NO_FOLDER(QuickTimeComponents),
    KZV_NO_FOLDER(CoreServices), KZV_FOLDER(PictureDocuments, kPictureDocuments), KZV_NO_FOLDER(MovieDocuments),
    KZV_NO_FOLDER(MusicDocuments), KZV_NO_FOLDER(InternetSites), KZV_NO_FOLDER(Public),
    KZV_NO_FOLDER(AudioSupport), KZV_NO_FOLDER(AudioSounds), KZV_NO_FOLDER(AudioSoundBanks),
    KZV_NO_FOLDER(AudioAlertSounds), KZV_NO_FOLDER(AudioPlugIns), KZV_NO_FOLDER(AudioComponents),
    KZV_NO_FOLDER(KernelExtensions), KZV_NO_FOLDER(DirectoryServices), KZV_NO_FOLDER(DirectoryServicesPlugIns),
    KZV_NO_FOLDER(InstallerReceipts), KZV_NO_FOLDER(FileSystemSupport), KZV_NO_FOLDER(AppleShareSupport),
    KZV_NO_FOLDER(AppleShareAuthentication), KZV_NO_FOLDER(MIDIDrivers), KZV_NO_FOLDER(Locales),
    KZV_NO_FOLDER(FindByContentPlugins), KZV_NO_FOLDER(Users), KZV_NO_FOLDER(CurrentUser),
    KZV_NO_FOLDER(CurrentUserRemoteFolderLocation), KZV_NO_FOLDER(CurrentUserRemote),
    KZV_NO_FOLDER(SharedUserData), KZV_NO_FOLDER(VolumeSettings), KZV_NO_FOLDER(Dictionaries), KZV_NO_FOLDER(Logs),
    KZV_NO_FOLDER(DeveloperApplications), KZV_NO_FOLDER(PreferencePanes),
};
// Each row adds two entries, so 128 rows make 256. A row lost or added by accident stops the
// build, but a misspelt or doubled kind keeps the count and passes.
static_assert(sizeof gKindMethods / sizeof gKindMethods[0] == 2 * 128, "128 folder kinds, each with its twin");

// The kinds without a "Create" twin, then the Windows directories.
REALmethodDefinition gExtraMethods[] = {
    FileSystemMethod(KindFolder<kAdminTools>, KZV_FOLDER_DECLARATION(AdminTools)),
    FileSystemMethod(KindFolder<kCookies>, KZV_FOLDER_DECLARATION(Cookies)),
    FileSystemMethod(KindFolder<kHistory>, KZV_FOLDER_DECLARATION(History)),
    FileSystemMethod(KindFolder<kInternetCache>, KZV_FOLDER_DECLARATION(InternetCache)),
    FileSystemMethod(WindowsFolder, "WindowsFolderKZV as folderitem"),
    FileSystemMethod(WindowsSystemFolder, "WindowsSystemFolderKZV as folderitem"),
};

#undef KZV_FOLDER
#undef KZV_NO_FOLDER
#undef KZV_KIND
#undef KZV_FOLDER_DECLARATION

}  // namespace

void PluginEntry() {
  // Decides once whether folders may be fetched through the wide call. Until it has run the flag
  // is false and each lookup takes the narrow path, so it comes before the methods are registered.
  LookUpWidePath();
  // The four kinds in this table have only their plain name: CookiesFolderKZV exists,
  // CreateCookiesFolderKZV does not.
  RegisterMethods(gExtraMethods);
  RegisterMethods(gKindMethods);
}
