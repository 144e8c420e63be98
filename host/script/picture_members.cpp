// Picture: its size and depth, its pixels as 0x00RRGGBB colours, and saving it as a .bmp
// file; New Picture(width, height, depth) makes a white one.
#include "native_members.h"
#include "script_error.h"

namespace rbscript {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

namespace {

Value Width(Host& host, const ObjectRef& self, const NativeArgs&) { return Value(host.pictureWidth(self)); }
Value Height(Host& host, const ObjectRef& self, const NativeArgs&) { return Value(host.pictureHeight(self)); }
Value Depth(Host& host, const ObjectRef& self, const NativeArgs&) { return Value(host.pictureDepth(self)); }

Value GetPixel(Host& host, const ObjectRef& self, const NativeArgs& args) {
  const int32_t x = IntegerArgument(args[0], "Pixel");
  const int32_t y = IntegerArgument(args[1], "Pixel");
  if (x < 0 || y < 0 || x >= host.pictureWidth(self) || y >= host.pictureHeight(self)) {
    throw ScriptError("Pixel(" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the picture");
  }
  return Value(static_cast<int32_t>(host.picturePixel(self, x, y)));
}

// Save(file): the picture as a .bmp file at the folder item's path.
Value Save(Host& host, const ObjectRef& self, const NativeArgs& args) {
  if (args[0].kind() != Value::Kind::Object || !args[0].object()) throw ScriptError("Save needs a FolderItem");
  host.savePictureAsBmp(self, host.folderItemPath(args[0].object()));
  return Value();
}

const NativeMember kMembers[] = {
    {"Width", 0, Width, nullptr},
    {"Height", 0, Height, nullptr},
    {"Depth", 0, Depth, nullptr},
    {"Pixel", 2, GetPixel, nullptr},
    {"Save", 1, Save, nullptr},
};

ObjectRef Construct(Host& host, const NativeArgs& args) {
  return host.newPicture(IntegerArgument(args[0], "New Picture"), IntegerArgument(args[1], "New Picture"),
                         IntegerArgument(args[2], "New Picture"));
}

}  // namespace

const NativeClass kPictureClass{rbhost::BuiltIn::Picture, kMembers, std::size(kMembers), Construct, 3};

}  // namespace rbscript
