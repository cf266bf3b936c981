/*
 * Turns brace lists into event records from the inside out: commands go into pages, pages into a
 * map event, each by copy. Texts pass through Utf8ToSjis, so callers write UTF-8 literals. The
 * When functions change a page in place, so they must run before that page is copied into an
 * event.
 */
#include "sample_events.h"

#include <string>

#include "platform/text_codec.h"

namespace sample_game {

EventAct Act(int code, std::initializer_list<int32_t> ints,
             std::initializer_list<const char*> texts, std::initializer_list<int32_t> goods) {
    // Fields that no argument covers keep EventAct's defaults; texts and goods are stored in list
    // order.
    EventAct act;
    act.m_nCode = code;
    act.m_nValParam.assign(ints.begin(), ints.end());
    for (const char* text : texts) {
        StrParam param;
        param.m_strValue = platform::Utf8ToSjis(text);
        act.m_StrParams.push_back(param);
    }
    for (int32_t item : goods) {
        IntRecord good;
        good.m_nValue = item;
        act.m_ItemList.push_back(good);
    }
    return act;
}

EventAct Message(const char* text) {
    return Act(kCmdMessage, {}, {text});
}

EventPage Page(int timing, int graphic, std::initializer_list<EventAct> acts) {
    EventPage page;
    page.m_nTiming = timing;
    page.m_nGraphic = graphic;
    page.m_Acts.assign(acts.begin(), acts.end());
    return page;
}

EventPage& WhenEventVar(EventPage& page, int value) {
    page.m_bUseEventVar = 1;
    page.m_nEventVarValue = value;
    page.m_nEventVarCompare = 0;
    return page;
}

EventPage& WhenVariable(EventPage& page, int index, int value) {
    page.m_nVarIndex = index;
    page.m_nVarValue = value;
    page.m_nVarCompare = 0;
    return page;
}

EventPage& WhenPresent(EventPage& page, int range, int who, int absent, int group) {
    // Overwrites any earlier presence test: a page holds one range, one who and one group, so two
    // calls do not combine.
    page.m_nPresenceRange = range;
    page.m_nPresenceWho = who;
    page.m_nPresenceExists = absent;
    page.m_nPositionGroup = group;
    return page;
}

MapEvent Event(const char* name, int x, int y, std::initializer_list<EventPage> pages) {
    MapEvent event;
    event.m_strName = platform::Utf8ToSjis(name);
    event.m_nX = x;
    event.m_nY = y;
    event.m_Pages.assign(pages.begin(), pages.end());
    return event;
}

}  // namespace sample_game
