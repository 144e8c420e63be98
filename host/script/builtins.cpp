#include "builtins.h"

#include <kzv/text_conversion.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "native_members.h"
#include "operators.h"
#include "rbhost/test_controls.h"
#include "script_error.h"
#include "text.h"

namespace rbscript {

using rbhost::Value;
using Args = std::vector<Value>;

namespace {

// A nil string has no encoding to ask for and counts as UTF-8. ASCII counts too, since its bytes
// mean the same in UTF-8.
bool IsUtf8(const BuiltinContext& c, const Value& s) {
  if (!s.stringRef()) return true;
  uint32_t encoding = c.host.stringEncoding(s.stringRef());
  return encoding == kREALEncodingUTF8 || encoding == kREALEncodingASCII;
}

// A new string in the encoding of `like`.
Value StringLike(BuiltinContext& c, const Value& like, std::string_view text) {
  uint32_t encoding = like.stringRef() ? c.host.stringEncoding(like.stringRef()) : kREALEncodingUTF8;
  return Value(c.host.string(text, encoding));
}

// Characters from..from+count (0-based, clipped to the string).
Value Characters(BuiltinContext& c, const Value& s, int64_t from, int64_t count) {
  std::string text = s.text();
  // One entry more than there are characters: the last one serves as the end position, so
  // starts[from + count] is valid even when the cut reaches the end of the text.
  std::vector<size_t> starts = CharacterStarts(text, IsUtf8(c, s));
  const int64_t total = static_cast<int64_t>(starts.size()) - 1;
  from = std::clamp<int64_t>(from, 0, total);
  // Clipped after from, so that from + count never passes total. Mid("hello", 4, 10) arrives as
  // from 3, count 10; with total 5 the count becomes 2, giving "lo". A start past the end or a
  // negative count gives an empty string.
  count = std::clamp<int64_t>(count, 0, total - from);
  return StringLike(c, s, std::string_view(text).substr(starts[from], starts[from + count] - starts[from]));
}

// Joins the arguments with tabs; without arguments it prints an empty line.
Value Print(BuiltinContext& c, const Args& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += '\t';
    line += TextOf(args[i], "Print");
  }
  // At once, so that what plug-ins write to standard output themselves keeps its place.
  c.out << line << '\n' << std::flush;
  return Value();
}

// Both arguments are evaluated before this runs, so the message expression is worked out even when
// the condition holds.
Value Assert(BuiltinContext&, const Args& args) {
  if (Condition(args[0], "Assert")) return Value();
  throw ScriptError(args.size() > 1 ? "Assert failed: " + StringArgument(args[1], "Assert") : "Assert failed");
}

// Leaves the script by throwing, through whatever calls are under way. Inside a handler,
// Interpreter::runHandler catches it and keeps it until the plug-in's call has returned.
Value Quit(BuiltinContext&, const Args& args) {
  throw ScriptQuit{args.empty() ? 0 : IntegerArgument(args[0], "Quit")};
}

Value Str(BuiltinContext& c, const Args& args) {
  if (args[0].kind() != Value::Kind::Integer && args[0].kind() != Value::Kind::Double) {
    throw ScriptError("Str needs a number, got " + args[0].describe());
  }
  return Value(c.host.string(TextOf(args[0], "Str")));
}

Value Val(BuiltinContext&, const Args& args) { return Value(ParseLeadingNumber(StringArgument(args[0], "Val"))); }

Value Len(BuiltinContext& c, const Args& args) {
  std::string text = StringArgument(args[0], "Len");
  return Value(static_cast<int32_t>(CharacterStarts(text, IsUtf8(c, args[0])).size() - 1));
}

Value Hex(BuiltinContext& c, const Args& args) {
  char buffer[16];
  // The cast shows negative numbers in two's complement: -1 gives FFFFFFFF, 255 gives FF. Eight
  // digits and the terminator fit the buffer.
  std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(IntegerArgument(args[0], "Hex")));
  return Value(c.host.string(buffer));
}

Value Chr(BuiltinContext& c, const Args& args) {
  int32_t code = IntegerArgument(args[0], "Chr");
  // Negative codes are sorted out before the cast, which would turn them into large unsigned
  // values.
  const std::optional<std::string> character =
      code < 0 ? std::nullopt : kzv::Utf8FromCodePoint(static_cast<char32_t>(code));
  if (!character) {
    throw ScriptError("Chr needs a code point from 0 to &h10FFFF outside the surrogates, got " + std::to_string(code));
  }
  return Value(c.host.string(*character));
}

Value Asc(BuiltinContext& c, const Args& args) {
  std::string text = StringArgument(args[0], "Asc");
  return Value(static_cast<int32_t>(FirstCodePoint(text, IsUtf8(c, args[0]))));
}

// Mid(s, start [, length]), with the first character at 1.
Value Mid(BuiltinContext& c, const Args& args) {
  // Called only for its check; the text itself is read again in Characters.
  StringArgument(args[0], "Mid");
  int64_t start = IntegerArgument(args[1], "Mid");
  if (start < 1) throw ScriptError("Mid needs a start of 1 or more, got " + std::to_string(start));
  // Without a length, the count is larger than what can remain, and Characters clips it:
  // Mid("hello", 2) gives "ello".
  int64_t count = args.size() > 2 ? IntegerArgument(args[2], "Mid") : INT32_MAX;
  return Characters(c, args[0], start - 1, count);
}

Value Left(BuiltinContext& c, const Args& args) {
  StringArgument(args[0], "Left");
  return Characters(c, args[0], 0, IntegerArgument(args[1], "Left"));
}

Value Right(BuiltinContext& c, const Args& args) {
  std::string text = StringArgument(args[0], "Right");
  int64_t total = static_cast<int64_t>(CharacterStarts(text, IsUtf8(c, args[0])).size()) - 1;
  int64_t count = std::max<int64_t>(0, IntegerArgument(args[1], "Right"));
  // Right("hello", 3) starts at 5 - 3 = 2 and gives "llo". A count above the length starts at 0
  // and gives the whole string.
  return Characters(c, args[0], total - std::min(count, total), count);
}

// InStr([start,] s, find): the position of `find` in `s` from `start` on, ignoring case;
// 0 when it is not there.
Value InStr(BuiltinContext& c, const Args& args) {
  // The optional start comes first, so the number of arguments decides where s and find are.
  bool withStart = args.size() == 3;
  int64_t start = withStart ? IntegerArgument(args[0], "InStr") : 1;
  const Value& s = args[withStart ? 1 : 0];
  std::string text = Lower(StringArgument(s, "InStr"));
  std::string find = Lower(StringArgument(args[withStart ? 2 : 1], "InStr"));
  std::vector<size_t> starts = CharacterStarts(text, IsUtf8(c, s));
  if (start < 1) throw ScriptError("InStr needs a start of 1 or more, got " + std::to_string(start));
  // Also keeps starts[start - 1] below in range; an empty s always ends here, as its total is 0.
  if (start > static_cast<int64_t>(starts.size()) - 1 || find.empty()) return Value(int32_t{0});
  size_t at = text.find(find, starts[start - 1]);
  if (at == std::string::npos) return Value(int32_t{0});
  // Turns the byte offset into a character position. In UTF-8 "aéb" the characters start at bytes
  // 0, 1 and 3; "b" is found at byte 3, which has index 2, so the answer is 3.
  auto index = std::lower_bound(starts.begin(), starts.end(), at) - starts.begin();
  return Value(static_cast<int32_t>(index + 1));
}

// Sixtieths of a second since the runner started.
// Sixtieths of a second on the machine's tick clock (the virtual one under
// --virtual-clock), counted from the first reading.
Value Ticks(BuiltinContext&, const Args&) {
  static const DWORD kStart = GetTickCount();
  // Unsigned subtraction stays right when the 32-bit tick count wraps around once.
  const DWORD elapsed = GetTickCount() - kStart;
  // Widened before multiplying: in 32 bits the product would overflow after about 20 hours. 2500
  // ms give 150.
  return Value(static_cast<int32_t>(static_cast<uint64_t>(elapsed) * 60 / 1000));
}

Value ArgsOf(BuiltinContext& c, const Args& args) {
  int32_t i = IntegerArgument(args[0], "Args");
  if (i < 0 || i >= static_cast<int32_t>(c.args.size())) {
    throw ScriptError("Args(" + std::to_string(i) + ") is outside 0 to ArgCount (" + std::to_string(c.args.size() - 1) +
                      ")");
  }
  return Value(c.host.string(c.args[i]));
}

Value ArgCount(BuiltinContext& c, const Args&) { return Value(static_cast<int32_t>(c.args.size() - 1)); }

Value GetFolderItem(BuiltinContext& c, const Args& args) {
  return Value(c.host.folderItem(FolderItemPathFor(StringArgument(args[0], "GetFolderItem"))));
}

Value NewMemoryBlock(BuiltinContext& c, const Args& args) {
  return Value(c.host.memoryBlock(IntegerArgument(args[0], "NewMemoryBlock")));
}

// NewPicture(width, height, depth): a white picture; nil when none of that size or depth
// can be made.
Value NewPicture(BuiltinContext& c, const Args& args) {
  return Value(c.host.newPicture(IntegerArgument(args[0], "NewPicture"), IntegerArgument(args[1], "NewPicture"),
                                 IntegerArgument(args[2], "NewPicture")));
}

// The application object: one for the whole script.
Value App(BuiltinContext& c, const Args&) {
  // The context keeps its own reference, so the object outlives the values returned here.
  if (!c.application) c.application = c.host.newObject("Application");
  return Value(c.application);
}

// The button the next message boxes are closed with (1 OK, 2 Cancel, ... 7 No); 0, the
// start, closes each with its default button. Nobody is there to press one.
Value SetMessageBoxAnswer(BuiltinContext&, const Args& args) {
  rbhost::AnswerMessageBoxes(IntegerArgument(args[0], "SetMessageBoxAnswer"));
  return Value();
}

// Name, fewest and most arguments, whether it gives a value, and the function. SIZE_MAX means no
// upper limit. A function may read args beyond minArgs only after testing args.size(), as Mid and
// InStr do.
const Builtin kBuiltins[] = {
    {"Print", 0, SIZE_MAX, false, Print},
    {"Assert", 1, 2, false, Assert},
    {"Quit", 0, 1, false, Quit},
    {"Str", 1, 1, true, Str},
    {"Val", 1, 1, true, Val},
    {"Len", 1, 1, true, Len},
    {"Hex", 1, 1, true, Hex},
    {"Chr", 1, 1, true, Chr},
    {"Asc", 1, 1, true, Asc},
    {"Mid", 2, 3, true, Mid},
    {"Left", 2, 2, true, Left},
    {"Right", 2, 2, true, Right},
    {"InStr", 2, 3, true, InStr},
    {"Ticks", 0, 0, true, Ticks},
    {"Args", 1, 1, true, ArgsOf},
    {"ArgCount", 0, 0, true, ArgCount},
    {"GetFolderItem", 1, 1, true, GetFolderItem},
    {"NewMemoryBlock", 1, 1, true, NewMemoryBlock},
    {"NewPicture", 3, 3, true, NewPicture},
    {"App", 0, 0, true, App},
    {"SetMessageBoxAnswer", 1, 1, false, SetMessageBoxAnswer},
};

}  // namespace

// Null when there is no such built-in, which lets invokeName go on to the plug-ins' global
// methods. The pointer is into the static table and stays valid.
const Builtin* FindBuiltin(std::string_view name) {
  for (const Builtin& builtin : kBuiltins) {
    if (rbhost::EqualsIgnoringCase(builtin.name, name)) return &builtin;
  }
  return nullptr;
}

}  // namespace rbscript
