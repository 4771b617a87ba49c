/*
 * Lists the fields of TrackDescription for reflection under their own names, the same names a
 * track's YAML uses as keys, such as seed.
 */
#include "content/tracks/track_description.h"

REFLECT(TrackDescription, Object, FIELD(style), FIELD(night), FIELD(seed), FIELD(length),
        FIELD(runOff), FIELD(runUp), FIELD(laneOffset), FIELD(roadWidth), FIELD(skyTop),
        FIELD(skyHorizon), FIELD(groundColor), FIELD(roadColor), FIELD(sunColor),
        FIELD(sunIntensity), FIELD(sunAngles), FIELD(ambientSky), FIELD(ambientGround),
        FIELD(fogColor), FIELD(fogStart), FIELD(fogEnd), FIELD(lampSpacing), FIELD(lampColor));
