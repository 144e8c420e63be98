// Picture and Graphics: a picture's size, depth and graphics, saving it as a .bmp file, and
// the pixels a graphics draws into.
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
Value GraphicsOf(Host& host, const ObjectRef& self, const NativeArgs&) { return Value(host.pictureGraphics(self)); }

// p.Save(f): the picture as a 24-bit .bmp file at the folder item's path.
Value Save(Host& host, const ObjectRef& self, const NativeArgs& args) {
  // Both branches make a temporary here, and binding it to the const reference keeps it alive
  // until the function returns.
  const ObjectRef& file = args[0].kind() == Value::Kind::Object ? args[0].object() : ObjectRef();
  // The empty reference is tested first, so isA is not reached for a null object or for an
  // argument of another kind; both end in the same message.
  if (!file || !host.isA(file, "FolderItem")) throw ScriptError("Save needs a FolderItem, got " + args[0].describe());
  host.savePictureAsBmp(self, host.folderItemPath(file));
  return Value();
}

// The number is how many arguments the functions of the row index without a check of their own:
// Save reads args[0], so its row says 1.
const NativeMember kPictureMembers[] = {
    {"Width", 0, Width, nullptr},
    {"Height", 0, Height, nullptr},
    {"Depth", 0, Depth, nullptr},
    {"Graphics", 0, GraphicsOf, nullptr},
    {"Save", 1, Save, nullptr},
};

Value GraphicsWidth(Host& host, const ObjectRef& self, const NativeArgs&) {
  return Value(host.pictureWidth(host.graphicsPicture(self)));
}
Value GraphicsHeight(Host& host, const ObjectRef& self, const NativeArgs&) {
  return Value(host.pictureHeight(host.graphicsPicture(self)));
}

// g.Pixel(x, y): the colour there (&h00RRGGBB); outside the picture is a mistake.
Value GetPixel(Host& host, const ObjectRef& self, const NativeArgs& args) {
  const int32_t x = IntegerArgument(args[0], "Pixel"), y = IntegerArgument(args[1], "Pixel");
  try {
    // The cast only changes the type: orange, &h00FF8000, reaches the script as the Integer
    // 16744448.
    return Value(static_cast<int32_t>(host.picturePixel(host.graphicsPicture(self), x, y)));
  } catch (const rbhost::HostError& e) {
    // RunScript reports a ScriptError but has no handler for HostError, so the host's error is
    // turned into one here, with the coordinates in front. Its line stays 0, to be filled in by
    // the statement.
    throw ScriptError("Pixel(" + std::to_string(x) + ", " + std::to_string(y) + "): " + e.what());
  }
}
void SetPixel(Host& host, const ObjectRef& self, const NativeArgs& args, const Value& value) {
  const int32_t x = IntegerArgument(args[0], "Pixel"), y = IntegerArgument(args[1], "Pixel");
  try {
    // The new colour comes in value, apart from args, which hold just the two coordinates.
    host.setPicturePixel(host.graphicsPicture(self), x, y, static_cast<uint32_t>(IntegerArgument(value, "Pixel")));
  } catch (const rbhost::HostError& e) {
    throw ScriptError("Pixel(" + std::to_string(x) + ", " + std::to_string(y) + "): " + e.what());
  }
}

const NativeMember kGraphicsMembers[] = {
    {"Width", 0, GraphicsWidth, nullptr},
    {"Height", 0, GraphicsHeight, nullptr},
    {"Pixel", 2, GetPixel, SetPixel},
};

}  // namespace

const NativeClass kPictureClass{rbhost::BuiltIn::Picture, kPictureMembers, std::size(kPictureMembers), nullptr, 0};
const NativeClass kGraphicsClass{rbhost::BuiltIn::Graphics, kGraphicsMembers, std::size(kGraphicsMembers), nullptr, 0};

}  // namespace rbscript
