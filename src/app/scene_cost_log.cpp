/*
 * Logs the process's resource use when the current scene differs from the one last written. The
 * open file and the last scene are shared state; with no file open, notes and closing do nothing.
 * Processor time is a running total, so a scene's share is the difference between its line and the
 * next.
 */
#include "app/scene_cost_log.h"

#include <cinttypes>
#include <cstdio>

#include "platform/clock.h"
#include "platform/process_usage.h"
#include "scenes/framework/scene_manager.h"

namespace {

std::FILE* g_pCostLog = nullptr;
// With -2 as the start, even a first scene of -1 gets its line.
int g_nLastScene = -2;

void WriteCostLine(int nStep, int nScene) {
    const platform::ProcessUsage usage = platform::ReadProcessUsage();
    std::fprintf(g_pCostLog,
                 "step %d scene %d cpu_us %" PRIu64 " peak_rss_kb %" PRIu64 " time_ms %u frames %" PRIu64
                 "\n",
                 nStep, nScene, usage.cpuMicroseconds, usage.peakResidentKb, platform::TimeMs(),
                 PresentedFrameCount());
    // Flushed per line, so an abrupt end of the process keeps the lines already written.
    std::fflush(g_pCostLog);
}

}  // namespace

void OpenSceneCostLog(const std::string& path) {
    if (g_pCostLog) std::fclose(g_pCostLog);
    g_pCostLog = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    g_nLastScene = -2;
}

void NoteSceneCost(int nStep) {
    if (!g_pCostLog || SceneMgr.m_nScene == g_nLastScene) return;
    g_nLastScene = SceneMgr.m_nScene;
    WriteCostLine(nStep, g_nLastScene);
}

void CloseSceneCostLog(int nStep) {
    if (!g_pCostLog) return;
    WriteCostLine(nStep, -1);
    std::fclose(g_pCostLog);
    g_pCostLog = nullptr;
}
