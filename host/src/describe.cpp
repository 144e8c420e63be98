/*
 * Writes a plug-in's registrations as indented text, in the order they are held. Describe picks a
 * writer by the kind of registration; classes and controls share DescribeMembers, and extensions
 * share DescribeMethods with them. Nothing is changed or called: function pointers are only tested
 * for null.
 */
#include <sstream>

#include "rbhost/registry.h"

namespace rbhost {

namespace {

// For a direct access `param` is printed as the place, while an access through a function omits
// it. Reading and writing are judged separately, so a property can read directly and write by
// setter.
std::string Access(const PropertyInfo& p) {
  const std::string at = " at " + std::to_string(p.param);
  std::string read = "read " + (p.directRead() ? "direct" + at : std::string("by getter"));
  if (p.readOnly()) return read + ", read-only";
  return read + ", write " + (p.directWrite() ? "direct" + at : std::string("by setter"));
}

void DescribeMethods(std::ostringstream& out, const std::vector<MethodInfo>& methods, const char* indent) {
  for (const MethodInfo& m : methods) {
    out << indent << "method " << m.declaration.text;
    // Tested before the setter, so a method without a function is shown as assignment only rather
    // than assignable.
    if (m.function == nullptr) {
      out << " (assignment only)";
    } else if (m.setter != nullptr) {
      out << " (assignable)";
    }
    out << " [flags " << m.flags << "]\n";
  }
}

// Properties show the group the IDE lists them under, when they have one.
void DescribeMembers(std::ostringstream& out, const ClassInfo& cls) {
  for (const PropertyInfo& p : cls.properties) {
    out << "    property ";
    if (!p.group.empty()) out << p.group << ": ";
    out << p.name << " as " << p.type.name << " (" << Access(p) << ") [flags " << p.flags << "]";
    // The number shown is the name's index, so the first name is value 0.
    for (size_t i = 0; i < p.enumNames.size(); ++i) out << (i == 0 ? " values " : ", ") << i << " " << p.enumNames[i];
    out << "\n";
  }
  DescribeMethods(out, cls.methods, "    ");
  for (const EventInfo& e : cls.events) out << "    event " << e.declaration.text << "\n";
}

void DescribeClass(std::ostringstream& out, const ClassInfo& cls) {
  out << "  class " << cls.name;
  // A class directly under Object is printed without a parent, like one that has none.
  if (cls.super != nullptr && cls.super->name != "Object") out << " inherits " << cls.super->name;
  out << " (instance size " << cls.dataSize << ", flags " << cls.flags << ")\n";
  DescribeMembers(out, cls);
}

// A control: its palette figures, members, and the positions of its behaviour table that
// hold a function (counted from 1).
void DescribeControl(std::ostringstream& out, const ClassInfo& cls) {
  // Needs a class with a control record; Describe calls this for registrations of kind Control.
  const REALcontrol& record = *cls.control;
  // std::hex stays in force on a stream, so std::dec follows the flags at once; otherwise the
  // later numbers would come out in hex.
  out << "  control " << cls.name << " (record version " << record.version << ", instance size " << cls.dataSize
      << ", flags 0x" << std::hex << record.flags << std::dec << ", pictures " << record.toolbarPicture << " and "
      << record.toolbarDownPicture << ", default size " << record.defaultWidth << " x " << record.defaultHeight
      << ")\n";
  DescribeMembers(out, cls);
  out << "    behaviour at";
  const auto* behaviour = static_cast<void* const*>(record.behaviour);
  // The table carries no length, so the constant bounds the walk; a record without a table lists
  // no positions.
  for (int position = 0; behaviour != nullptr && position < kControlBehaviourPositions; ++position) {
    if (behaviour[position] != nullptr) out << " " << position + 1;
  }
  out << "\n";
}

}  // namespace

std::string Describe(const PluginInfo& plugin) {
  std::ostringstream out;
  out << plugin.name << " (interface version " << plugin.interfaceVersion << ")\n";
  for (const Registration& r : plugin.registrations) {
    switch (r.kind) {
      case Registration::Kind::Class: DescribeClass(out, *r.cls); break;
      case Registration::Kind::Extension:
        out << "  extension of " << r.cls->name << "\n";
        DescribeMethods(out, r.methods, "    ");
        break;
      case Registration::Kind::Control: DescribeControl(out, *r.cls); break;
      case Registration::Kind::Global:
        // A global is held as a registration whose first method is the function, so `methods` must
        // not be empty here.
        out << "  global " << r.methods[0].declaration.text << " [flags " << r.methods[0].flags << "]\n";
        break;
    }
  }
  return out.str();
}

}  // namespace rbhost
