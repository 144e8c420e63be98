// StyleDataKZV's setters and destructor; StyleDataListKZV and the collection of runs.
#include <windows.h>

#include "style_data.h"

namespace {

// Clearing the field makes a second release do nothing.
void ReleaseString(REALstring& field) {
  if (field != nullptr) {
    REALUnlockString(field);
    field = nullptr;
  }
}

// The new string is locked before the old one goes, so storing the same string again is safe.
void StoreString(REALstring& field, REALstring value) {
  if (value != nullptr) REALLockString(value);
  ReleaseString(field);
  field = value;
}

// The offset is in bytes and must be that of an int32_t field; the callers' values are 52, 60 and
// 68 for red, green and blue.
int32_t& IntegerField(StyleDataFields* fields, int32_t offset) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(fields) + offset);
}

void ReleaseNodes(StyleRunNode* node) {
  while (node != nullptr) {
    // The link is read first, since the node is gone after GlobalFree.
    StyleRunNode* next = node->next;
    REALUnlockObject(node->run);
    GlobalFree(node);
    node = next;
  }
}

}  // namespace

void StyleDataDestructor(REALobject run) {
  StyleDataFields* fields = StyleData(run);
  ReleaseString(fields->fontName);
  ReleaseString(fields->text);
}

void SetStyleFontID(REALobject run, int32_t, int32_t fontID) {
  StyleDataFields* fields = StyleData(run);
  fields->fontID = fontID;
  // A font is given by ID or by name, so setting one clears the other.
  ReleaseString(fields->fontName);
}

void SetStyleFontName(REALobject run, int32_t, REALstring name) {
  StyleDataFields* fields = StyleData(run);
  StoreString(fields->fontName, name);
  fields->fontID = 0;
  // A nil name clears the font name but leaves fontAvailable as it was.
  if (name != nullptr) fields->fontAvailable = true;
}

void SetStyleTextColor(REALobject run, int32_t, int32_t color) {
  StyleDataFields* fields = StyleData(run);
  const uint32_t rgb = static_cast<uint32_t>(color);
  fields->textColor = color;
  // Multiplying by 257 spreads 8 bits over 16: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
  fields->red = static_cast<int32_t>(((rgb >> 16) & 0xFF) * 257);
  fields->green = static_cast<int32_t>(((rgb >> 8) & 0xFF) * 257);
  fields->blue = static_cast<int32_t>((rgb & 0xFF) * 257);
  fields->colorAvailable = true;
}

// Red, Green and Blue: the record's parameter word is the component's field offset.
void SetStyleColorComponent(REALobject run, int32_t fieldOffset, int32_t value) {
  StyleDataFields* fields = StyleData(run);
  IntegerField(fields, fieldOffset) = value;
  const auto red = static_cast<uint32_t>(fields->red);
  const auto green = static_cast<uint32_t>(fields->green);
  const auto blue = static_cast<uint32_t>(fields->blue);
  // Keeps the high byte of each component, for values up to 65535: 0x1234, 0x5678, 0x9ABC give
  // 0x12569A. Green's high byte is already in place.
  fields->textColor = static_cast<int32_t>(((red >> 8) << 16) | (green & ~0xFFu) | (blue >> 8));
  fields->colorAvailable = true;
}

void SetStyleText(REALobject run, int32_t, REALstring text) {
  StyleDataFields* fields = StyleData(run);
  StoreString(fields->text, text);
  fields->textLength = static_cast<int32_t>(StringLength(text));
}

void StyleDataListDestructor(REALobject list) {
  StyleDataListFields* fields = StyleDataList(list);
  ReleaseNodes(fields->first);
  fields->first = nullptr;
  fields->count = 0;
}

// Counted from 1 along the list itself: the program may have changed Count.
REALobject StyleDataListStyle(REALobject list, int32_t index) {
  if (index < 1) return nullptr;
  StyleRunNode* node = StyleDataList(list)->first;
  // Index 3 takes two steps; an index past the end leaves node null and gives nil.
  for (int32_t i = 1; node != nullptr && i < index; ++i) node = node->next;
  if (node == nullptr) return nullptr;
  // The caller gets its own reference, and the list keeps the one it has.
  REALLockObject(node->run);
  return node->run;
}

StyleRunCollection::~StyleRunCollection() { ReleaseNodes(first_); }

void StyleRunCollection::append(REALobject run) {
  // GMEM_FIXED makes the result a usable pointer, and zeroing ends the chain at this node.
  auto* node = static_cast<StyleRunNode*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(StyleRunNode)));
  if (node == nullptr) {
    REALUnlockObject(run);
    return;
  }
  node->run = run;
  (last_ != nullptr ? last_->next : first_) = node;
  last_ = node;
  ++count_;
}

REALobject StyleRunCollection::toList() {
  if (count_ == 0) return nullptr;
  REALobject list = PluginNewInstance("StyleDataListKZV");
  // The runs stay in the collection here, whose destructor releases them.
  if (list == nullptr) return nullptr;
  StyleDataListFields* fields = StyleDataList(list);
  fields->first = first_;
  fields->count = count_;
  // The list object owns the nodes now; without this reset the collection's destructor would free
  // them too.
  first_ = last_ = nullptr;
  count_ = 0;
  return list;
}
