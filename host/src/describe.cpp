#include <sstream>

#include "rbhost/registry.h"

namespace rbhost {

namespace {

std::string Access(const PropertyInfo& p) {
  const std::string at = " at " + std::to_string(p.param);
  std::string read = "read " + (p.directRead() ? "direct" + at : std::string("by getter"));
  if (p.readOnly()) return read + ", read-only";
  return read + ", write " + (p.directWrite() ? "direct" + at : std::string("by setter"));
}

void DescribeMethods(std::ostringstream& out, const std::vector<MethodInfo>& methods, const char* indent) {
  for (const MethodInfo& m : methods) {
    out << indent << "method " << m.declaration.text;
    if (m.function == nullptr) {
      out << " (assignment only)";
    } else if (m.setter != nullptr) {
      out << " (assignable)";
    }
    out << " [flags " << m.flags << "]\n";
  }
}

void DescribeClass(std::ostringstream& out, const ClassInfo& cls) {
  out << "  class " << cls.name;
  if (cls.super != nullptr && cls.super->name != "Object") out << " inherits " << cls.super->name;
  out << " (instance size " << cls.dataSize << ", flags " << cls.flags << ")\n";
  for (const PropertyInfo& p : cls.properties) {
    out << "    property " << p.name << " as " << p.type.name << " (" << Access(p) << ") [flags " << p.flags
        << "]\n";
  }
  DescribeMethods(out, cls.methods, "    ");
  for (const EventInfo& e : cls.events) out << "    event " << e.declaration.text << "\n";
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
      case Registration::Kind::Global:
        out << "  global " << r.methods[0].declaration.text << " [flags " << r.methods[0].flags << "]\n";
        break;
    }
  }
  return out.str();
}

}  // namespace rbhost
