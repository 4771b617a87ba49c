#pragma once

// The drift race modes that other features load by type, named here without the race's own
// headers (they bring in the car, its controller, the input and the race base).
//
//   uiManager->LoadRace("RaceDockDay", DriftTuningRaceType(), {});

class TypeInfo;

// The test drive of the suspension tuning: the working tuning on the dock, nothing sent.
const TypeInfo& DriftTuningRaceType();
