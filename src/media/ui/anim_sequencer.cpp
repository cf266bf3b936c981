/*
 * Walks the rows of an animation table tick by tick and reports the pattern to show. Each table
 * access goes through Rows, which turns missing tables, a number out of range and an empty row
 * list into the same null. Step counts ticks, follows the control codes and answers through
 * GetPattern.
 */
#include "media/ui/anim_sequencer.h"

#include <cstddef>

const std::vector<AnimStep>* AnimSequencer::Rows(int animation) const {
    if (!lpTables || animation < 0 || animation >= static_cast<int>(lpTables->size())) {
        return nullptr;
    }
    const std::vector<AnimStep>& rows = (*lpTables)[static_cast<std::size_t>(animation)];
    return rows.empty() ? nullptr : &rows;
}

void AnimSequencer::Start(int animation) {
    if (!Rows(animation)) return;
    nStep = 0;
    nTick = 0;
    nAnim = animation;
}

int AnimSequencer::GetPattern() const {
    const std::vector<AnimStep>* rows = Rows(nAnim);
    if (!rows || nStep < 0 || nStep >= static_cast<int>(rows->size())) return kNoPattern;
    return (*rows)[static_cast<std::size_t>(nStep)].nPattern;
}

int AnimSequencer::Step() {
    const std::vector<AnimStep>* rows = Rows(nAnim);
    if (!rows || nStep < 0 || nStep >= static_cast<int>(rows->size())) return kNoPattern;
    const int shown = nStep;
    ++nTick;
    // With nFrames 3, the third call on a row moves on; with 0 or less, the next call does.
    if (nTick >= (*rows)[static_cast<std::size_t>(shown)].nFrames) {
        nTick = 0;
        int next = shown + 1;
        bool ok = next < static_cast<int>(rows->size());
        if (ok) {
            const AnimStep& row = (*rows)[static_cast<std::size_t>(next)];
            if (row.nPattern == -3) {
                ok = Rows(row.nFrames) != nullptr;
                if (ok) {
                    Start(row.nFrames);
                    return GetPattern();
                }
            } else if (row.nPattern == -2) {
                next = 0;
            } else if (row.nPattern == -1) {
                // Lands on the shown row again with nTick at 0, so the hold repeats each time the
                // row's frames run out.
                next -= 1;
            }
        }
        // Stopped: the row shown so far stays.
        nStep = ok ? next : shown;
    }
    return GetPattern();
}
