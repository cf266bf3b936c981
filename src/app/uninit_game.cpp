/*
 * Shuts down the media and scene subsystems after reporting one glyph count. The report comes
 * first because it reads Fonts[0], which the font loop releases. The drawing layer goes last,
 * through the call that matches bWindowed.
 */
#include "app/uninit_game.h"

#include "app/frame_globals.h"
#include "foundation/report_log.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/sound/bgm_manager.h"
#include "media/sound/ds_sound.h"
#include "media/text/fast_font.h"
#include "media/text/font.h"
#include "scenes/framework/scene_manager.h"

void UnInitGame() {
    // How many characters the first font's glyph cache collected during the run.
    if ((lpDTCon || lpDDCon) && Fonts[0].m_lpFastFont_FullAdd)
        ReportPrintf("Font16 : %d", Fonts[0].m_lpFastFont_FullAdd->m_nUsed);
    DS_Release();
    Bgm.Release();
    SceneMgr.DeleteAll();
    for (Font& font : Fonts) font.Release();
    if (bWindowed)
        DDEndWindowed();
    else
        DDEnd();
}
