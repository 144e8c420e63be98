// What the suites of saved movies share: saving as a program saves, what a movie holds
// (read back by our reader), and the files a folder holds.
#pragma once

#include <qt/QuickTime.h>

#include <string>
#include <vector>

namespace moviesaving {

constexpr long kDataFork = flattenAddMovieToDataFork;
constexpr long kReplace = createMovieFileDeleteCurFile | createMovieFileDontCreateResFile;

// FlattenMovie into the file; the movie toolbox's last error.
OSErr Flatten(Movie movie, const std::string& path, long flags = kDataFork, long fileFlags = kReplace);
// The movie as a reference movie in a new file, as a program saves one.
OSErr SaveReference(Movie movie, const std::string& path,
                    long fileFlags = createMovieFileDeleteCurFile | createMovieFileDontCreateMovie);

// What a movie holds, track by track: its media type, format, time scale, durations,
// sample count and a checksum of every sample's bytes; what cannot be read says so.
std::vector<std::string> ContentsOf(Movie movie);
std::vector<std::string> ContentsOf(const std::string& path);

// The types of the file's top-level atoms, in order.
std::vector<std::string> TopLevelAtoms(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder);
// A new, empty folder of the fixtures.
std::string EmptyFolder(const std::string& name);
// A movie file we write of three tracks (QuickTimeTest::ThreeTrackSpec), made once.
std::string ThreeTrackFile();

}  // namespace moviesaving
