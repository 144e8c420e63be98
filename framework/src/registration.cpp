#include <memory>
#include <vector>

#include "rb/plugin.h"

namespace {

// Converted method tables stay as long as the deliverable is loaded: the host keeps
// pointing at them.
std::vector<std::unique_ptr<REALmethodDefinitionOld[]>>& ConvertedTables() {
  static std::vector<std::unique_ptr<REALmethodDefinitionOld[]>> tables;
  return tables;
}

// Hosts below 5.9 read 12-byte method records; asks the host itself, not the cache.
void AdaptMethodTable(REALclassDefinition* definition) {
  if (REALGetRBVersion() >= 5.9 || definition->methods == nullptr) return;
  auto table = std::make_unique<REALmethodDefinitionOld[]>(definition->methodCount);
  for (uint32_t i = 0; i < definition->methodCount; ++i) {
    const REALmethodDefinition& method = definition->methods[i];
    table[i] = {method.function, method.setter, method.declaration};
  }
  definition->methods = reinterpret_cast<REALmethodDefinition*>(table.get());
  ConvertedTables().push_back(std::move(table));
}

}  // namespace

void RegisterClassDefinition(REALclassDefinition* definition) {
  AdaptMethodTable(definition);
  PluginRegisterClass(definition);
}

void RegisterClassExtension(REALclassDefinition* definition) {
  AdaptMethodTable(definition);
  PluginRegisterClassExtension(definition);
}

void RegisterMethod(REALmethodDefinition* definition) { PluginRegisterMethod(definition); }

void RegisterMethods(REALmethodDefinition* definitions, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) RegisterMethod(&definitions[i]);
}

void RegisterControl(REALcontrol* definition) { PluginRegisterControl(definition); }
