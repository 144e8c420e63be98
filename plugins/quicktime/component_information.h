// QTComponentInformationKZV: a walk through QuickTime's components, all of them or those
// of one type, with the current one's name, information text and codes.
#pragma once

#include <rb/plugin.h>

// The instance data: six read-only properties the host reads in place, then a word unused.
struct ComponentInformationFields {
  REALstring name;
  REALstring info;
  REALstring type;
  REALstring subType;
  REALstring manufacturer;
  int32_t id;
  int32_t unused;
};

extern REALclassDefinition gComponentInformationClass;

void ComponentInformationConstruct(REALobject object);
void ComponentInformationClose(REALobject object);
RBBoolean NextComponent(REALobject object);
RBBoolean NextComponentOfType(REALobject object, REALstring type);
int32_t CountAllComponents(REALobject object);
int32_t CountComponentsOfType(REALobject object, REALstring type);
