// The registration entries' work: the records a plug-in hands over, read into the
// host's registry. A failure is a host fault; nothing of the record is kept.
#include "state.h"

namespace rbhost {

namespace {

// The version the registering plug-in was last answered decides the form of its
// method records; one that never asked is taken to follow the host's version.
double VersionAnswered(const HostState& host) {
  const bool asked = host.registering != nullptr && host.versionAnsweredTo == host.registering;
  return asked ? host.versionAnswered : host.version;
}

template <typename Record, void (*Read)(RecordReading&, Record&)>
void Register(HostState& host, Record* record) {
  if (record == nullptr) return;
  host.methodsByName.clear();
  RecordReading reading{host.registry, host.registering, VersionAnswered(host), host.nextEventId};
  try {
    Read(reading, *record);
  } catch (const HostError& e) {
    host.fault(e.what());
  }
}

}  // namespace

void RegisterClassRecord(HostState& host, REALclassDefinition* definition) {
  Register<REALclassDefinition, ReadClassRecord>(host, definition);
}

void RegisterExtensionRecord(HostState& host, REALclassDefinition* definition) {
  Register<const REALclassDefinition, ReadExtensionRecord>(host, definition);
}

void RegisterMethodRecord(HostState& host, REALmethodDefinition* definition) {
  Register<const REALmethodDefinition, ReadMethodRecord>(host, definition);
}

void RegisterControlRecord(HostState& host, REALcontrol* definition) {
  Register<REALcontrol, ReadControlRecord>(host, definition);
}

void NoteVersionAnswer(HostState& host, double version) {
  host.versionAnsweredTo = host.registering;
  host.versionAnswered = version;
}

}  // namespace rbhost
