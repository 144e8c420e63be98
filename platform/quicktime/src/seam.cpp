// The test-control seam's table, which the dispatcher answers kSeamSelector with.
#include "seam_parts.h"

#include "faults.h"

namespace qtseam {

// In the order of Seam's members.
const Seam& TheSeam() {
  static const Seam seam = {
      qtimpl::FaultPoints,
      reset,
      setGestaltVersion,
      defaultGestaltVersion,
      comeRoundReferences,
      lastMovieDataReference,
      setPreferencesFolder,
      liveHandles,
      livePointers,
      liveMovies,
      liveComponentInstances,
      liveDataHandlers,
      liveTextObjects,
      makeMovie,
      writeMovieFile,
      writeMovieFile,
      openFiles,
      movieTrackCount,
      movieTasks,
      moviePlayHints,
      movieBytesInRam,
      controllerStatus,
      liveUserDataLists,
      liveCallBacks,
      callBackStates,
      liveSoundChannels,
      channelCommands,
      channelPlayed,
      writeSoundCapture,
      liveGraphicsWorlds,
      lastMovieFileCreator,
      lastMovieFileResourceName,
      movieProgressProcedure,
      liveMetaDataReferences,
  };
  return seam;
}

}  // namespace qtseam
