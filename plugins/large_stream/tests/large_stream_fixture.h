// Drives LargeBinaryStreamKZV and the folderitem methods through the substitute host, as
// a REALbasic program would, on files in a temporary folder.
#pragma once

#include <kzv/temp_tree.h>
#include <plugin_test.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class LargeStreamTest : public rbhost::testing::PluginTest {
 protected:
  LargeStreamTest() : PluginTest("KZVLargeStreamPlugin") {}

  rbhost::Value Open(const std::string& path, bool write) {
    return host().call(host().folderItem(path), "OpenAsLargeBinaryStreamKZV", {write});
  }
  rbhost::Value Create(const std::string& path) {
    return host().call(host().folderItem(path), "CreateLargeBinaryStreamKZV",
                       {host().string("TEXT"), host().string("ttxt")});
  }
  rbhost::Value Call(const rbhost::Value& target, const char* method, std::vector<rbhost::Value> args = {}) {
    return host().call(target, method, std::move(args));
  }
  double Number(const rbhost::Value& stream, const char* property) { return host().get(stream, property).number(); }
  bool Flag(const rbhost::Value& stream, const char* property) { return host().get(stream, property).boolean(); }
  void Set(const rbhost::Value& stream, const char* property, rbhost::Value value) {
    host().set(stream, property, value);
  }
  rbhost::StringRef Bytes(const std::string& bytes) { return host().string(bytes, kREALEncodingUnknown); }
  void Write(const rbhost::Value& stream, const std::string& bytes) { Call(stream, "Write", {Bytes(bytes)}); }

  // A file with these bytes, and a file's bytes as the file system has them.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = tree_.path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  kzv::TempTree tree_;
};
