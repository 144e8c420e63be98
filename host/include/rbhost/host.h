// The substitute REALbasic host: loads plug-ins, answers their entries, keeps the
// object model, and lets a program (a test, a script) call what they registered by name.
// One host is alive per process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rbhost/declaration.h"
#include "rbhost/error.h"
#include "rbhost/registry.h"
#include "rbhost/value.h"

namespace rbhost {

struct HostState;

struct ControlBounds {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
};

// A method or global method resolved once by Host::prepare: calls through it skip the
// look-up by name and the choice of overload. It stays valid while its host lives, and
// calls objects of the class it was prepared on or of a class derived from it.
class PreparedMethod {
 public:
  PreparedMethod() = default;
  explicit operator bool() const { return call_ != nullptr; }

 private:
  friend class Host;
  const ClassInfo* receiverClass_ = nullptr;  // null for a global method
  std::shared_ptr<const PreparedCall> call_;
};

class Host {
 public:
  explicit Host(double version = 5.9);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The live host; throws HostError when there is none.
  static Host& current();
  static bool alive();

  double version() const;

  // Loads a fresh copy of a plug-in and runs its REALPluginMain.
  void load(const std::string& path);

  // Values a program makes.
  StringRef string(std::string_view bytes, uint32_t encoding = kREALEncodingUTF8);
  ObjectRef folderItem(const std::string& nativePath);
  ObjectRef memoryBlock(int32_t size);
  ObjectRef newObject(std::string_view className);  // New ClassName

  // What a program calls. Arguments to byref parameters are written back into `args`.
  Value call(const Value& target, std::string_view method, std::vector<Value>& args);
  Value call(const Value& target, std::string_view method, std::vector<Value>&& args = {});
  Value callGlobal(std::string_view method, std::vector<Value>& args);
  Value callGlobal(std::string_view method, std::vector<Value>&& args = {});
  Value get(const Value& target, std::string_view property);
  void set(const Value& target, std::string_view property, const Value& value);
  // obj.Name(args) = value: the setter of a get/set method that takes these arguments.
  void set(const Value& target, std::string_view method, std::vector<Value>& args, const Value& value);

  // The method or global method a call with these arguments reaches (overloads are picked
  // by argument count and types); throws HostError when none fits.
  const MethodInfo& findMethod(const Value& target, std::string_view method, const std::vector<Value>& args) const;
  const MethodInfo& findGlobal(std::string_view method, const std::vector<Value>& args) const;

  // The method a call with arguments like `args` reaches, resolved once for many calls.
  PreparedMethod prepare(const Value& target, std::string_view method, const std::vector<Value>& args = {});
  PreparedMethod prepareGlobal(std::string_view method, const std::vector<Value>& args = {});
  Value call(const PreparedMethod& method, const Value& target, std::vector<Value>& args);
  Value call(const PreparedMethod& method, const Value& target, std::vector<Value>&& args = {});
  Value callGlobal(const PreparedMethod& method, std::vector<Value>& args);
  Value callGlobal(const PreparedMethod& method, std::vector<Value>&& args = {});

  // A program's handler for a plug-in event on one object.
  using EventHandler = std::function<Value(std::vector<Value>& args)>;
  void setEventHandler(const ObjectRef& object, std::string_view event, EventHandler handler);

  // Code the host runs during "REALYieldToRB".
  void setYieldHook(std::function<void()> hook);
  int yieldCount() const;

  // Built-in classes as the host sees them.
  std::string folderItemPath(const ObjectRef& item) const;
  // The encoding of the paths "REALpathFromFolderItem" answers: UTF-8 unless set, UTF-16 as
  // a host whose strings are Unicode gives them.
  void setPathEncoding(uint32_t encoding);
  uint8_t* memoryBlockBytes(const ObjectRef& block) const;
  int32_t memoryBlockSize(const ObjectRef& block) const;
  bool memoryBlockLittleEndian(const ObjectRef& block) const;
  void setMemoryBlockLittleEndian(const ObjectRef& block, bool littleEndian);
  uint32_t stringEncoding(const StringRef& s) const;
  // A window's system window handle, -1 when it has none; closing destroys the system window.
  int32_t windowHandle(const ObjectRef& window) const;
  void closeWindow(const ObjectRef& window);
  // Pictures: 32-bit DIBs, white when new (host/src/pictures.h). Pixels are 0x00RRGGBB,
  // (0, 0) the top left; the .bmp file is 24-bit.
  ObjectRef newPicture(int32_t width, int32_t height, int32_t depth = 32);  // nil when none can be made
  int32_t pictureWidth(const ObjectRef& picture) const;
  int32_t pictureHeight(const ObjectRef& picture) const;
  int32_t pictureDepth(const ObjectRef& picture) const;
  uint32_t picturePixel(const ObjectRef& picture, int32_t x, int32_t y) const;
  void setPicturePixel(const ObjectRef& picture, int32_t x, int32_t y, uint32_t color);
  ObjectRef pictureGraphics(const ObjectRef& picture);  // nil when none can be made
  ObjectRef graphicsPicture(const ObjectRef& graphics) const;
  void savePictureAsBmp(const ObjectRef& picture, const std::string& path) const;
  // Controls (instances of a registered control, New ControlName): placed on a window at
  // these bounds, a control is opened and drawn once with a graphics of the window; the
  // host then tells it what changes, as a REALbasic host does. A control closes with its
  // window, or alone, and is never placed again.
  void placeControl(const ObjectRef& control, const ObjectRef& window, int32_t left, int32_t top, int32_t width,
                    int32_t height);
  void redrawControl(const ObjectRef& control);  // drawn again with a graphics of its window
  void drawControlInto(const ObjectRef& control, const ObjectRef& graphics);
  ControlBounds controlBounds(const ObjectRef& control) const;
  void setControlBounds(const ObjectRef& control, const ControlBounds& bounds);
  bool controlEnabled(const ObjectRef& control) const;
  bool controlVisible(const ObjectRef& control) const;
  bool controlFocused(const ObjectRef& control) const;
  void setControlEnabled(const ObjectRef& control, bool enabled);
  void setControlVisible(const ObjectRef& control, bool visible);
  void setTabPanelVisible(const ObjectRef& control, bool visible);  // the panel the control is on
  void focusControl(const ObjectRef& control, bool focus);
  bool controlKeyDown(const ObjectRef& control, int32_t key);  // whether the control took the key
  bool controlClick(const ObjectRef& control, int32_t x, int32_t y);  // whether it took the click
  void closeControl(const ObjectRef& control);
  // Whether the program runs as a built application (true, the default) or in the IDE.
  void setInRuntime(bool inRuntime);

  // Dates: a New Date is now; its fields as "dateFieldGetter" reads them.
  // setToday makes a New Date start on that day (at the time of day it is); 0, 0, 0 is today.
  void setToday(int32_t year, int32_t month, int32_t day);
  ObjectRef newDate(int32_t year, int32_t month, int32_t day);
  int32_t dateField(const ObjectRef& date, int32_t field) const;  // 0 year, 1 month, 2 day, 3 hour, ...
  void setDateField(const ObjectRef& date, int32_t field, int32_t value);  // carries into the next field

  // The QuickTime movie a Movie owns (a QuickTime Movie), null for none.
  void* quickTimeMovie(const ObjectRef& movie) const;
  // Movie players (New MoviePlayer): a player shows a Movie it holds a reference to, with
  // QuickTime's standard movie controller (a MovieController) made for it; nil takes the
  // movie away. A player without a movie, or whose movie has no QuickTime movie, has no
  // controller (null).
  void setMoviePlayerMovie(const ObjectRef& player, const ObjectRef& movie);
  ObjectRef moviePlayerMovie(const ObjectRef& player) const;
  void* moviePlayerController(const ObjectRef& player) const;
  const ClassInfo& classOf(const ObjectRef& object) const;
  bool isA(const ObjectRef& object, std::string_view className) const;

  const Registry& registry() const;

  // Test controls for the host's entries.
  void removeEntry(const std::string& name);
  void restoreEntry(const std::string& name);
  void failEntry(const std::string& name, int nthCall = 1);  // that call answers its failure value
  int entryCalls(const std::string& name) const;
  // The place of the entry's first call among every entry call since the host started (1
  // for the very first), 0 when it was not called: the order in which a plug-in began to
  // use its entries.
  int firstCallOf(const std::string& name) const;
  // The n-th call from now of any entry that can fail (one that makes something or may
  // answer "none"; not locks, registrations or queries every host answers) answers its
  // failure value (0 cancels), and the number of such calls since then.
  void failAnyEntry(int nthCall);
  int entryCallsSinceFailAny() const;
  bool anyEntryFailed() const;
  int resolutions(const std::string& name) const;  // how often a plug-in asked for it

  // Accounting.
  size_t liveObjects() const;
  size_t liveStrings() const;
  std::vector<std::string> liveObjectClasses() const;  // the class of each live object, sorted
  const std::vector<std::string>& faults() const;  // releases of dead handles, errors in handlers

 private:
  std::unique_ptr<HostState> state_;
};

}  // namespace rbhost
