/*
 * Brings the program from nothing to a running game in one fixed sequence: folders, settings,
 * back-end choice, drawing layer, window, images, fonts, sound, input and data tables. The steps
 * share IniConfig, which is read once and then rewritten as values are decided, so later steps see
 * the resolved back-end, depth, frame rate and volume and not what System.ini said. The first step
 * that fails fatally ends the sequence with false, leaving what was already started as it is. The
 * functions outside the anonymous namespace hold the decisions about volume, display mode, depth
 * and timing; those on volume, mode and depth work on their arguments alone.
 */
#include "app/init_game.h"

#include "app/run_options.h"

#include <algorithm>
#include <climits>

#include "app/diagnostic_report.h"
#include "app/display_info_source.h"
#include "app/frame_globals.h"
#include "app/frame_presenter.h"
#include "app/input_startup.h"
#include "app/start_failure.h"
#include "app/startup_dialog.h"
#include "data/boot_record.h"
#include "data/database_tables.h"
#include "data/event_records.h"
#include "data/load_failure.h"
#include "data/progress_record.h"
#include "data/save_slots.h"
#include "data/system_record.h"
#include "data/truncate_to_int.h"
#include "data/window_record.h"
#include "data/world_map_record.h"
#include "foundation/data_file_paths.h"
#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/random.h"
#include "foundation/report_log.h"
#include "foundation/serial_record.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/input/input_state.h"
#include "media/sound/bgm_manager.h"
#include "media/sound/ds_sound.h"
#include "media/sound/sound_effect_table.h"
#include "media/text/font.h"
#include "media/text/font_desc.h"
#include "platform/audio/midi_synth.h"
#include "platform/clock.h"
#include "platform/game_path.h"
#include "platform/window/display_window.h"
#include "scenes/framework/scene_manager.h"

namespace {

constexpr int kSurfaceSlots = 23;
// The device-restore handler of the game window has its own constant for this slot; the two must
// stay equal, or a restore would rebuild the sheet in another slot.
constexpr int kShiftedCharaSlot = 14;
// The refresh rate the software display runs at.
constexpr int32_t kMonitorFrequency = 60;
// The smallest stored client width and height applied to the window: the
// window's own minimum size.
constexpr int32_t kMinClientSide = 100;

// A parent stands before its subfolders, so "data" is asked for before "data\\database".
const char* const kGameFolders[] = {
    "user_data", "data",      "data\\database", "data\\stg", "data\\plt", "data\\wplt",
    "bmp",       "bmp\\back", "bmp\\convert",   "bmp\\plt",  "wave",      "wave\\SkillAndItem",
    "bgm",
};

// Any command but SW_MAXIMIZE counts as normal, SW_SHOW from a test play included.
platform::ShowMode ShowModeOf(int nShowCmd) {
    return nShowCmd == SW_MAXIMIZE ? platform::ShowMode::kMaximized : platform::ShowMode::kNormal;
}

void ShowGameWindow(platform::ShowMode mode) {
    if (g_pDisplayWindow) g_pDisplayWindow->Show(mode);
}

// The back-end by the Direct3D setting: 0 DirectDraw, 2 or more the start-up
// dialog's choice, anything else Direct3D. False when the dialog was stopped.
bool ChooseBackEnd() {
    // A reference, so the choice is written back to the settings: after a true return the value is
    // exactly 0 or 1, which the mode rules, the depth check and DDInit then read.
    int32_t& direct3D = IniConfig[kIniDirect3D];
    if (direct3D == 0) return true;
    if (direct3D >= 2) {
        BootData.LoadFromFile(DataFilePaths[kBootFile], true);  // a missing file keeps the defaults
        // With m_bNoDialog set in the boot file the dialog is skipped and the stored m_nDirect3D
        // decides. A dialog result of 0 means the player stopped the start, which is noted as such
        // and not as a failure.
        if (!BootData.m_bNoDialog && RunBootDialog() == 0) {
            NoteStartStopped();
            return false;
        }
        direct3D = BootData.m_nDirect3D == 1 ? 1 : 0;
        return true;
    }
    // Reached by 1 and by negative values alike.
    direct3D = 1;
    return true;
}

// Needs bWindowed already settled by ApplyDisplayModeRules. The resolved depth is stored in the
// settings, so DDInit never gets the placeholder 0.
bool CheckDepth(int32_t bDirect3D) {
    const int32_t desktop = platform::DisplayWindow::DesktopBitDepth();
    int32_t& bpp = IniConfig[kIniBpp];
    bpp = ResolveColourDepth(bpp, bWindowed, desktop);
    switch (CheckColourDepth(bDirect3D, bWindowed, bpp, desktop)) {
        case ColourDepthCheck::kValid:
            return true;
        case ColourDepthCheck::kWindowMismatch:
            ShowErrorBox(
                SjisLiteral("画面モードが不正です！\nウインドウモードではSystem.iniの設定と"
                            "画面の色の設定を合わせて下さい！"));
            return false;
        case ColourDepthCheck::kInvalid:
            ShowErrorBox(
                SjisLiteral("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！"));
            return false;
    }
    return false;
}

bool StartDrawingLayer(int nShowCmd) {
    const int32_t vsync = IniConfig[kIniVSync] != 0;
    // The settings are read at each call, not when the lambda is made; that is how the second
    // attempt runs on DirectDraw after Direct3D is set to 0. The vsync value is fixed before the
    // first attempt.
    auto init = [&] {
        return DDInit(IniConfig[kIniDirect3D], hMainWnd, 640, 480, IniConfig[kIniBpp], vsync,
                      bWindowed, 1, 60, vsync, ImageBank, ImageFileTable, kSurfaceSlots, 0);
    };
    if (init()) return true;
    if (IniConfig[kIniDirect3D]) {
        // The 3-D device failed: the same settings once more on DirectDraw.
        DDEnd();
        IniConfig[kIniDirect3D] = 0;
        ShowGameWindow(bWindowed ? ShowModeOf(nShowCmd) : platform::ShowMode::kMaximized);
        if (init()) return true;
    }
    ErrorLog("DDInit失敗");
    NoteStartFailure(SjisLiteral("DDInit失敗"));
    return false;
}

// Changes the caller's nShowCmd when the window was last closed maximized, so it has to run before
// the window is shown. Full screen, or a record that does not load, leaves position and command
// untouched.
void PlaceWindow(int& nShowCmd) {
    if (IniConfig[kIniWindowMode] == 0 || !g_pDisplayWindow) return;
    if (!WindowData.LoadFromFile(DataFilePaths[kWindowFile], true)) return;
    g_pDisplayWindow->SetOuterPosition(WindowData.m_nX, WindowData.m_nY);
    // A stored size too small to use or larger than any window is left out.
    if (IniConfig[kIniDirect3D] && IniConfig[kIniWindowMode] == 2 &&
        WindowData.m_nWidth >= kMinClientSide && WindowData.m_nHeight >= kMinClientSide &&
        WindowData.m_nWidth <= platform::kMaxFrameSide &&
        WindowData.m_nHeight <= platform::kMaxFrameSide)
        g_pDisplayWindow->SetClientSize(WindowData.m_nWidth, WindowData.m_nHeight);
    if (WindowData.m_bMaximized) nShowCmd = SW_MAXIMIZE;
}

// The bitmap of image slot 0 supplies both the palette and the transparency. With neither a 3-D
// context nor a DirectDraw palette there is nothing to set, and that counts as success.
bool LoadPaletteAndTransparency() {
    if (!lpDTCon && !lpDDPalette) return true;
    const std::string& path = ImageFileTable[0].szPath;
    // The palette bitmap is a data file like any other: its failure is told.
    if (!DDLoadPaletteFromFile(Palette, path, 0)) {
        ErrorLog("DDLoadPaletteFromFile失敗");
        ReportLoadFailure(path.c_str());
        return false;
    }
    std::copy(std::begin(Palette), std::end(Palette), std::begin(PaletteShown));
    if (!DDSetTransmit(path)) {
        ErrorLog("DDSetTransmit失敗");
        ReportLoadFailure(path.c_str());
        return false;
    }
    return true;
}

// Needs hMainWnd set and the SeVolume setting already converted by AdjustSeVolume, as the effect
// buffers are created with it.
bool StartSound() {
    ResetSoundEffectDefs();
    void* window = reinterpret_cast<void*>(hMainWnd.load());
    if (!DS_Init(window, 22050, 8, 1)) {
        // No audio output: the start ends. SDL_AUDIODRIVER=dummy plays in silence.
        ReportPrintfBox("%s", SjisLiteral("DS_Init失敗！").c_str());
        return false;
    }
    DSCreateBufferGropes(SoundEffectTable, SoundEffectDefs, IniConfig[kIniSeVolume]);
    return true;
}

bool LoadRecord(SerialRecord& record, DataFileId id) {
    if (record.LoadFromFile(DataFilePaths[id], true)) return true;
    ReportLoadFailure(DataFilePaths[id]);
    return false;
}

}  // namespace

// Maps a 1 to 10000 scale onto -9999 to 0, where 0 is full volume: 8000 becomes -2000, and 12000
// becomes 2000 and is clamped to 0. Values of 0 or less skip the subtraction, so -500 stays and
// -12000 ends at -10000.
int32_t AdjustSeVolume(int32_t value) {
    if (value >= 1) value -= 10000;
    // Above 10000 would be a gain; no volume is louder than full.
    return std::clamp(value, -10000, 0);
}

int32_t ApplyDisplayModeRules(int32_t (&config)[kIniConfigCount], int32_t bDirect3D,
                              bool bOsAtLeastVista) {
    int32_t& vsync = config[kIniVSync];
    // Under Direct3D any VSync of 2 or more becomes 1, and VSync 1 forces the frame rate to 60:
    // VSync 2 with FrameRate 30 leaves 1 and 60. With VSync 0 the configured rate stays.
    if (bDirect3D) {
        if (vsync >= 2) vsync = 1;
        if (vsync == 1) config[kIniFrameRate] = 60;
        return config[kIniWindowMode] != 0;
    }
    // DirectDraw in a window always runs without VSync. Full screen keeps 0 or 1, and 2 or more is
    // decided by the system: off from Vista on, on before it.
    if (config[kIniWindowMode] != 0) {
        vsync = 0;
        return 1;
    }
    if (vsync >= 2) vsync = bOsAtLeastVista ? 0 : 1;
    return 0;
}

int32_t ResolveColourDepth(int32_t bpp, int32_t bWindowedMode, int32_t desktopBpp) {
    if (bpp != 0) return bpp;
    return bWindowedMode ? desktopBpp : 32;
}

// Expects a depth that ResolveColourDepth has already settled. In a window the depth must equal
// the desktop's: 16 on a 32-bit desktop gives kWindowMismatch, while 8 or 24 gives kInvalid, since
// matching the desktop would not make them usable. Depth 8 passes only on full-screen DirectDraw.
ColourDepthCheck CheckColourDepth(int32_t bDirect3D, int32_t bWindowedMode, int32_t bpp,
                                  int32_t desktopBpp) {
    const bool highColour = bpp == 16 || bpp == 32;
    bool valid = bDirect3D ? highColour : (highColour || (bpp == 8 && !bWindowedMode));
    if (bWindowedMode && bpp != desktopBpp) valid = false;
    if (valid) return ColourDepthCheck::kValid;
    return bWindowedMode && highColour ? ColourDepthCheck::kWindowMismatch
                                       : ColourDepthCheck::kInvalid;
}

void ApplyFrameTiming(int32_t nFrameRate) {
    // A rate below 1 counts as 60, so the scales stay finite.
    SceneMgr.SetFrameRate(nFrameRate);
    // The key repeat follows the frame scale: at scale 1 the delay is 18 and the interval 6, at
    // 0.5 they are 9 and 3. At 0.1 the interval would truncate to 0, so it is held at 1; the delay
    // may be 0 but not negative, which would turn into a huge unsigned number.
    const int32_t delay = TruncateToInt(SceneMgr.m_dFrameScale * 18);
    const int32_t interval = std::max(1, TruncateToInt(SceneMgr.m_dFrameScale * 6));
    if (!InputStates.empty())
        InputStates.CheckedVectorAt(0).SetKeyRepeat(static_cast<uint32_t>(std::max(0, delay)),
                                                    static_cast<uint32_t>(interval));
}

bool InitGame(int nShowCmd) {
    SRand(g_RunOptions.bRandomSeed ? g_RunOptions.nRandomSeed : platform::TimeMs());
    g_fileVersion = kDataVersion;

    for (const char* folder : kGameFolders) platform::CreateGameDirectory(folder);

    if (!LoadSystemData()) return false;

    // The defaults come from the system data, so that must be loaded first; System.ini is then
    // read over them.
    ApplyIniDefaults(IniConfig, SystemData.m_IniSettings);
    if (!ReadSystemIni("System.ini", IniConfig, SystemData.m_IniSettings)) {
        ReportPrintfBox("%s", SjisLiteral("System.ini の読み込みに失敗しました！\nSystem.ini の"
                                          "バージョンが古い可能性があります。")
                                  .c_str());
        // A failed read is reported but does not end the start. Applying the defaults again keeps
        // values from a partly read file from mixing with them.
        ApplyIniDefaults(IniConfig, SystemData.m_IniSettings);
    }
    IniConfig[kIniSeVolume] = AdjustSeVolume(IniConfig[kIniSeVolume]);
    // The soundfont loads beside the rest of the start, not when the first
    // MIDI tune is asked for in the middle of a scene.
    if (IniConfig[kIniBgm] != 0) platform::PreloadSharedFluidSynth();

    if (!ChooseBackEnd()) return false;
    // Follows the back-end choice, on which the rules depend, and precedes the frame timing,
    // because the rules may force FrameRate to 60.
    bWindowed = ApplyDisplayModeRules(IniConfig, IniConfig[kIniDirect3D], IsOsAtLeast(6, 0));
    ApplyFrameTiming(IniConfig[kIniFrameRate]);

    if (!CheckDepth(IniConfig[kIniDirect3D])) return false;
    if (IniConfig[kIniDirect3D] && IniConfig[kIniWindowMode] == 2 && g_pDisplayWindow)
        g_pDisplayWindow->SetResizable(true);

    // Must be set before the drawing layer and the sound start, as both are handed this handle.
    hMainWnd = reinterpret_cast<intptr_t>(g_pDisplayWindow);
    if (!StartDrawingLayer(nShowCmd)) return false;
    // The window shows frames on the display's vertical blank when the drawing
    // layer runs with vertical sync.
    if (g_pDisplayWindow) g_pDisplayWindow->SetVSync(g_DDSettings.bVSync != 0);
    InstallFrameServices();

    // From here on the tests use lpDTCon and not the setting's first value, because
    // StartDrawingLayer may have fallen back to DirectDraw.
    if (lpDTCon) {
        lpDTCon->szTextureFailure = SjisLiteral(
            "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
            "System.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性が"
            "あります。");
        SetImageBankAlias();
    }

    PlaceWindow(nShowCmd);
    if (g_pDisplayWindow) {
        if (!bWindowed) g_pDisplayWindow->SetFullscreen(true);
        if (!lpDTCon && !bWindowed)
            ShowGameWindow(platform::ShowMode::kMaximized);
        else
            ShowGameWindow(ShowModeOf(nShowCmd));
        if (!lpDTCon)
            g_pDisplayWindow->SetSizeLimits(kMinClientSide, kMinClientSide, 640, 480);
    }
    // Comes after the drawing layer is up, since the collected facts are read from its live state.
    ReportDisplayInfo(1, CollectDisplayInfo());

    if (!LoadPaletteAndTransparency()) return false;

    bFrameTimer = 1;
    // Flipping is left for full screen with VSync and a rate of at most 60. At FrameRate 120 the
    // test 60 < 120 holds, so the back buffer is copied instead.
    if (!lpDTCon) {
        bBltPresent =
            bWindowed || IniConfig[kIniVSync] == 0 || kMonitorFrequency < IniConfig[kIniFrameRate];
    }

    // Just these two images are loaded here. The sheet in slot 14 has to be in place before
    // BuildShiftedCharaSheet recolours it.
    const int32_t firstSlots[] = {1, kShiftedCharaSlot};
    if (!DDLoadSurfaceTable(ImageBank, firstSlots, 2)) return false;
    BuildShiftedCharaSheet(&ImageBank[kShiftedCharaSlot]);

    // Both fonts use their cache under DirectDraw and go without it on the 3-D device; this has to
    // be decided before CreateFonts reads the descriptions.
    FontDescs[0].nUseCache = FontDescs[1].nUseCache = lpDTCon ? 0 : 1;
    if (!CreateFonts(Fonts, FontDescs, kFontCount)) {
        NoteStartFailure(SjisLiteral("CreateFonts失敗"));
        return false;
    }
    Fonts[0].m_bIcon = 1;
    Fonts[0].m_bCentering = 0;

    if (!StartSound()) return false;

    if (IniConfig[kIniBgm] != 0) Bgm.Init(2, &BgmOggNames, &BgmMidiNames, 4);

    StartInputDevices();

    if (!LoadDatabaseTables()) return false;
    if (!LoadRecord(WorldMapData, kWorldMapFile)) return false;
    if (!LoadRecord(StartEvent, kStartEventFile)) return false;

    SaveSlots.assign(kSaveSlotCount, SaveSlotSummary());

    if (g_pDisplayWindow) g_pDisplayWindow->SetTitle(SystemData.m_strTitle);
    return true;
}
