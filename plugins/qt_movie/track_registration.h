// The classes of tracks, chapter tracks and sample descriptions, registered a base before
// its subclasses: QTSampleDescriptionKZV, QTVideoSampleDescriptionKZV,
// QTSoundSampleDescriptionKZV, QTSpriteSampleDescriptionKZV, QTMusicSampleDescriptionKZV,
// QTThreeDeeSampleDescriptionKZV, QTFlashSampleDescriptionKZV, QTTextSampleDescriptionKZV,
// QTTrackKZV, QTChapterTrackKZV.
#pragma once

void RegisterTrackClasses();
