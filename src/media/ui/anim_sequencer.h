#pragma once

#include <vector>

// One row of an animation table: a picture number shown for `nFrames` ticks,
// or a control code: -1 hold (back to the row before), -2 loop (back to row
// 0), -3 switch (to animation `nFrames`); other negative codes are returned
// to the caller as the pattern.
struct AnimStep {
    int nPattern = 0;
    int nFrames = 0;
};

// The tables of one user, one row list per animation number.
using AnimTables = std::vector<std::vector<AnimStep>>;

// Plays one animation of a table set tick by tick.
struct AnimSequencer {
    int nStep = 0;
    int nTick = 0;
    const AnimTables* lpTables = nullptr;  // owned by the user
    int nAnim = 0;

    // What GetPattern gives when there is no row to show (no tables, or a
    // missing animation): the code that ends an effect.
    static constexpr int kNoPattern = -4;

    // Row 0 of the animation. A missing animation leaves the sequencer as it was.
    void Start(int animation);
    // One tick; the pattern of the row reached. A control code that would lead
    // outside the table or to a missing animation stops the sequencer on the
    // row it was showing.
    int Step();
    int GetPattern() const;

private:
    const std::vector<AnimStep>* Rows(int animation) const;
};
