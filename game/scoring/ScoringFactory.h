#pragma once

namespace brelvin {

struct ScoringBuildContext;

// Builds every score track of assets/layout/scoring.json below the player object, wires them to the streets
// and the configuration, gives the roundabout track its score, puts every track into the total, and sets the
// player model's references (Plans, Refusal, TempAgency, Pool, TricksBonuses). Throws std::runtime_error
// when the layout data is malformed.
void BuildScoringTracks(ScoringBuildContext& context);

}  // namespace brelvin
