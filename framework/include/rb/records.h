// Builders for registration records, so that each plug-in's tables read like the
// tables of its interface: one line per property or method.
#pragma once

#include "rb/plugin.h"

template <typename Function>
inline void* FunctionWord(Function* function) {
  return reinterpret_cast<void*>(function);
}

enum class Write { ReadOnly, Direct };

// Read (and written, when `write` is Direct) by the host at `offset` of the instance data.
inline REALproperty DirectProperty(const char* name, const char* type, uint32_t offset, Write write,
                                   uint32_t flags = 0) {
  return {nullptr, name, type, flags, REALDirectAccess,
          write == Write::Direct ? REALDirectAccess : nullptr, offset, 0, 0, nullptr};
}

// Read and written by the host at `offset`.
inline REALproperty StoredProperty(const char* name, const char* type, uint32_t offset) {
  return DirectProperty(name, type, offset, Write::Direct);
}

// Read by the host at `offset`, written through `setter`.
template <typename Setter>
inline REALproperty DirectReadProperty(const char* name, const char* type, uint32_t offset, Setter* setter,
                                       uint32_t flags = 0) {
  return {nullptr, name, type, flags, REALDirectAccess, FunctionWord(setter), offset, 0, 0, nullptr};
}

// Read and written through accessor functions; a null setter makes it read-only.
template <typename Getter, typename Setter = void>
inline REALproperty AccessorProperty(const char* name, const char* type, Getter* getter, Setter* setter = nullptr,
                                     uint32_t flags = 0) {
  return {nullptr, name, type, flags, FunctionWord(getter), setter != nullptr ? FunctionWord(setter) : nullptr,
          0, 0, 0, nullptr};
}

// Members without a Windows counterpart: they do nothing and answer a fixed value, the
// type's empty value (nil, 0, false) or the one given.
template <typename Result, typename... Args>
Result Fixed(Args...) {
  return Result();
}

template <typename Result, Result Answer, typename... Args>
Result FixedAnswer(Args...) {
  return Answer;
}

template <typename Function>
inline REALmethodDefinition Method(Function* function, const char* declaration, uint32_t flags = 0) {
  return {FunctionWord(function), nullptr, declaration, flags};
}

template <typename Getter, typename Setter>
inline REALmethodDefinition GetSetMethod(Getter* getter, Setter* setter, const char* declaration,
                                         uint32_t flags = 0) {
  return {FunctionWord(getter), FunctionWord(setter), declaration, flags};
}

// The file-system plug-ins mark their class and method records with 4 and their
// property records with 6; every other plug-in uses 0.
constexpr uint32_t kFileSystemFlags = 4;
constexpr uint32_t kFileSystemPropertyFlags = 6;

template <typename Function>
inline REALmethodDefinition FileSystemMethod(Function* function, const char* declaration) {
  return Method(function, declaration, kFileSystemFlags);
}

template <typename Getter, typename Setter = void>
inline REALproperty FileSystemAccessorProperty(const char* name, const char* type, Getter* getter,
                                               Setter* setter = nullptr) {
  return AccessorProperty(name, type, getter, setter, kFileSystemPropertyFlags);
}

inline REALproperty FileSystemDirectProperty(const char* name, const char* type, uint32_t offset, Write write) {
  return DirectProperty(name, type, offset, write, kFileSystemPropertyFlags);
}

struct ClassTables {
  REALproperty* properties = nullptr;
  uint32_t propertyCount = 0;
  REALmethodDefinition* methods = nullptr;
  uint32_t methodCount = 0;
  REALevent* events = nullptr;
  uint32_t eventCount = 0;
};

// The tables of a class, from arrays.
template <uint32_t P, uint32_t M>
inline ClassTables Tables(REALproperty (&properties)[P], REALmethodDefinition (&methods)[M]) {
  return {properties, P, methods, M, nullptr, 0};
}

template <uint32_t P>
inline ClassTables Tables(REALproperty (&properties)[P]) {
  return {properties, P, nullptr, 0, nullptr, 0};
}

template <uint32_t M>
inline ClassTables Tables(REALmethodDefinition (&methods)[M]) {
  return {nullptr, 0, methods, M, nullptr, 0};
}

// A class record: version 9, the given names, size, functions and tables.
inline REALclassDefinition ClassRecord(const char* name, const char* superName, uint32_t dataSize,
                                       void* constructor, void* destructor, const ClassTables& tables,
                                       uint32_t flags = 0) {
  REALclassDefinition record{};
  record.version = kREALClassRecordVersion;
  record.name = name;
  record.superName = superName;
  record.dataSize = dataSize;
  record.constructor = constructor;
  record.destructor = destructor;
  record.properties = tables.properties;
  record.propertyCount = tables.propertyCount;
  record.methods = tables.methods;
  record.methodCount = tables.methodCount;
  record.events = tables.events;
  record.eventCount = tables.eventCount;
  record.flags = flags;
  return record;
}

// An extension of a host class: its name and a method table, nothing else.
template <uint32_t N>
inline REALclassDefinition ExtensionRecord(const char* hostClass, REALmethodDefinition (&methods)[N],
                                           uint32_t flags = 0) {
  ClassTables tables;
  tables.methods = methods;
  tables.methodCount = N;
  return ClassRecord(hostClass, nullptr, 0, nullptr, nullptr, tables, flags);
}
