// FSSpec records, open files and aliases.
#include "files/files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>

#include "seam_parts.h"

#include "files/native_files.h"
#include "library.h"
#include "memory.h"
#include "objects.h"

namespace qtimpl {

namespace {

// Every record names this one volume.
constexpr short kVolume = -1;
constexpr long kFirstFolder = 1000;
constexpr short kFirstRefNum = 100;
constexpr size_t kMostOpenFiles = 256;
constexpr OSErr kBadRefNum = -51;  // rfNumErr
const char kAliasMark[4] = {'K', 'Z', 'V', 'a'};

struct OpenFile {
  native::PlainFile file;
  std::string path;
  bool movieFile;
  bool writable;
};

struct Files {
  std::map<std::string, long> folderNumbers;
  std::map<long, std::string> folders;
  std::map<short, OpenFile> open;
};

Files& files() { return processWide<Files>(); }

long FolderNumber(const std::string& folder) {
  Files& all = files();
  const auto found = all.folderNumbers.find(folder);
  if (found != all.folderNumbers.end()) return found->second;
  const long number = kFirstFolder + static_cast<long>(all.folders.size());
  all.folderNumbers.emplace(folder, number);
  all.folders.emplace(number, folder);
  return number;
}

bool Refused(native::FileError error) {
  return error == native::FileError::Denied || error == native::FileError::ReadOnly ||
         error == native::FileError::NotPermitted;
}

short OpenByPath(const std::string& path, SInt8 permission, bool movieFile) {
  Files& all = files();
  Check(all.open.size() < kMostOpenFiles, tmfoErr);
  native::FileError error = native::FileError::Other;
  native::Access access = permission == fsWrPerm                                 ? native::Access::Write
                          : permission == fsRdWrPerm || permission == fsCurPerm ? native::Access::ReadWrite
                                                                                : native::Access::Read;
  native::PlainFile file = native::PlainFile::Open(path, access, error);
  if (permission == fsCurPerm && !file.isOpen() && Refused(error)) {
    // The file's current permission: read and write where allowed, else read.
    access = native::Access::Read;
    file = native::PlainFile::Open(path, access, error);
  }
  if (!file.isOpen()) Fail(ErrorOf(error));
  short refNum = kFirstRefNum;
  while (all.open.count(refNum) != 0) ++refNum;
  all.open.emplace(refNum, OpenFile{std::move(file), path, movieFile, access != native::Access::Read});
  return refNum;
}

void CloseByRefNum(short refNum, bool movieFile) {
  Files& all = files();
  const auto found = all.open.find(refNum);
  Check(found != all.open.end() && found->second.movieFile == movieFile, kBadRefNum);
  all.open.erase(found);
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

OSType TypeFromContent(const std::string& path) {
  native::FileError error = native::FileError::Other;
  const native::PlainFile file = native::PlainFile::Open(path, native::Access::Read, error);
  if (!file.isOpen()) return FOUR_CHAR_CODE("????");
  unsigned char head[12] = {};
  const size_t got = file.readAt(0, head, sizeof head);
  if (got < 8) return FOUR_CHAR_CODE("????");
  const OSType type = static_cast<OSType>(head[4]) << 24 | head[5] << 16 | head[6] << 8 | head[7];
  for (OSType atom : {FOUR_CHAR_CODE("moov"), FOUR_CHAR_CODE("mdat"), FOUR_CHAR_CODE("wide"), FOUR_CHAR_CODE("free"),
                      FOUR_CHAR_CODE("skip"), FOUR_CHAR_CODE("pnot")}) {
    if (type == atom) return FOUR_CHAR_CODE("MooV");
  }
  if (type == FOUR_CHAR_CODE("ftyp") && got == 12 && std::memcmp(head + 8, "qt  ", 4) == 0)
    return FOUR_CHAR_CODE("MooV");
  return FOUR_CHAR_CODE("????");
}

}  // namespace

OSErr ErrorOf(native::FileError error) {
  switch (error) {
    case native::FileError::NotFound: return fnfErr;
    case native::FileError::NotAFolder: return dirNFErr;
    case native::FileError::Denied:
    case native::FileError::NotPermitted:
    case native::FileError::ReadOnly: return permErr;
    case native::FileError::TooManyOpen: return tmfoErr;
    case native::FileError::NameTooLong: return bdNamErr;
    case native::FileError::Full: return dskFulErr;
    case native::FileError::Exists: return dupFNErr;
    case native::FileError::Other: break;
  }
  return ioErr;
}

void WriteAt(native::PlainFile& file, uint64_t offset, const void* bytes, size_t count) {
  native::FileError error = native::FileError::Other;
  if (!file.writeAt(offset, bytes, count, error)) Fail(ErrorOf(error));
}

std::string PathOfSpec(const FSSpec& spec) {
  Files& all = files();
  const long number = spec.parID;  // the record is packed: no reference to its fields
  const auto folder = all.folders.find(number);
  Check(spec.vRefNum == kVolume && folder != all.folders.end(), dirNFErr);
  const std::string name(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
  Check(native::IsEntryName(name), bdNamErr);
  if (name.empty()) return folder->second;
  return native::JoinPath(folder->second, name);
}

FSSpec SpecOfPath(const std::string& path, bool& exists) {
  Check(!path.empty(), paramErr);
  const native::FolderAndName parts = native::SplitPath(path);
  const std::string& name = parts.name;
  Check(name.size() <= 255, bdNamErr);
  Check(native::IsFolder(parts.folder), dirNFErr);
  exists = native::EntryExists(parts.path);
  FSSpec spec{};
  spec.vRefNum = kVolume;
  spec.parID = FolderNumber(parts.folder);
  spec.name[0] = static_cast<unsigned char>(name.size());
  std::memcpy(spec.name + 1, name.data(), name.size());
  return spec;
}

std::string PathOfOpenFile(short refNum) {
  const auto found = files().open.find(refNum);
  Check(found != files().open.end(), kBadRefNum);
  return found->second.path;
}

native::PlainFile& WritableMovieFile(short refNum) {
  const auto found = files().open.find(refNum);
  Check(found != files().open.end() && found->second.movieFile, kBadRefNum);
  Check(found->second.writable, wrPermErr);
  return found->second.file;
}

OSType FileTypeOf(const std::string& path) {
  static const struct {
    const char* extension;
    OSType type;
  } kTypes[] = {
      {"mov", FOUR_CHAR_CODE("MooV")}, {"qt", FOUR_CHAR_CODE("MooV")},   {"moov", FOUR_CHAR_CODE("MooV")},
      {"mp4", FOUR_CHAR_CODE("mpg4")}, {"m4v", FOUR_CHAR_CODE("M4V ")},  {"m4a", FOUR_CHAR_CODE("M4A ")},
      {"3gp", FOUR_CHAR_CODE("3gpp")}, {"wav", FOUR_CHAR_CODE("WAVE")},  {"aif", FOUR_CHAR_CODE("AIFF")},
      {"aiff", FOUR_CHAR_CODE("AIFF")}, {"mp3", FOUR_CHAR_CODE("MP3 ")}, {"avi", FOUR_CHAR_CODE("VfW ")},
      {"mpg", FOUR_CHAR_CODE("MPEG")}, {"mpeg", FOUR_CHAR_CODE("MPEG")}, {"png", FOUR_CHAR_CODE("PNGf")},
      {"jpg", FOUR_CHAR_CODE("JPEG")}, {"jpeg", FOUR_CHAR_CODE("JPEG")}, {"gif", FOUR_CHAR_CODE("GIFf")},
      {"bmp", FOUR_CHAR_CODE("BMPf")},
  };
  const std::string extension = Lower(std::filesystem::path(path).extension().string());
  for (const auto& known : kTypes) {
    if (extension.size() > 1 && extension.substr(1) == known.extension) return known.type;
  }
  return TypeFromContent(path);
}

std::string AliasOf(const std::string& path) {
  std::string alias(6, '\0');  // the record's user type and size
  alias.append(kAliasMark, sizeof kAliasMark);
  alias.append(path);
  alias.push_back('\0');
  const auto size = static_cast<uint16_t>(std::min<size_t>(alias.size(), 0xFFFF));
  std::memcpy(&alias[4], &size, 2);
  return alias;
}

std::string PathOfAlias(const std::string& alias) {
  if (alias.size() < 11 || std::memcmp(alias.data() + 6, kAliasMark, sizeof kAliasMark) != 0) return std::string();
  const size_t end = alias.find('\0', 10);
  return end == std::string::npos ? std::string() : alias.substr(10, end - 10);
}

OSErr NativePathNameToFSSpec(char* path, FSSpec* spec, long) {
  Check(path != nullptr && spec != nullptr, paramErr);
  bool exists = false;
  *spec = SpecOfPath(path, exists);
  return exists ? noErr : fnfErr;
}

// The path is cut to `size` bytes with its NUL; one that does not fit is an error.
OSErr FSSpecToNativePathName(const FSSpec* spec, char* path, long size, long) {
  Check(spec != nullptr && path != nullptr && size > 0, paramErr);
  const std::string native = PathOfSpec(*spec);
  Check(native.size() < static_cast<size_t>(size), bdNamErr);
  std::memcpy(path, native.c_str(), native.size() + 1);
  return noErr;
}

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info) {
  Check(spec != nullptr && info != nullptr, paramErr);
  const std::string path = PathOfSpec(*spec);
  Check(native::IsPlainFileAt(path), fnfErr);
  std::memset(info, 0, sizeof *info);
  info->fdType = FileTypeOf(path);
  info->fdCreator = info->fdType == FOUR_CHAR_CODE("MooV") ? FOUR_CHAR_CODE("TVOD") : FOUR_CHAR_CODE("????");
  return noErr;
}

OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, short* refNum) {
  Check(spec != nullptr && refNum != nullptr, paramErr);
  *refNum = 0;
  *refNum = OpenByPath(PathOfSpec(*spec), permission, false);
  return noErr;
}

OSErr FSClose(short refNum) {
  CloseByRefNum(refNum, false);
  return noErr;
}

OSErr OpenMovieFile(const FSSpec* spec, short* refNum, SInt8 permission) {
  Check(spec != nullptr && refNum != nullptr, paramErr);
  *refNum = 0;
  *refNum = OpenByPath(PathOfSpec(*spec), permission, true);
  return noErr;
}

OSErr CloseMovieFile(short refNum) {
  CloseByRefNum(refNum, true);
  return noErr;
}

OSErr NewAliasMinimal(const FSSpec* target, AliasHandle* alias) {
  Check(target != nullptr && alias != nullptr, paramErr);
  *alias = nullptr;
  *alias = NewHandleWith(AliasOf(PathOfSpec(*target)));
  return noErr;
}

OSErr ResolveAlias(const FSSpec*, AliasHandle alias, FSSpec* target, Boolean* wasChanged) {
  Check(target != nullptr, paramErr);
  const std::string path = PathOfAlias(BytesOf(alias).copy());
  Check(!path.empty(), paramErr);
  bool exists = false;
  *target = SpecOfPath(path, exists);
  if (wasChanged != nullptr) *wasChanged = 0;
  return exists ? noErr : fnfErr;
}

}  // namespace qtimpl

namespace qtseam {

size_t openFiles() { return qtimpl::files().open.size(); }

}  // namespace qtseam
