#pragma once

class EventPage;

// A new game: the party emptied, the progress record set for a first round
// from the world map, the database and the system record, then the opening
// event's data commands run.
void StartNewGame();

// Runs the page's actions in order through EventCommandExecutor; actions
// without an executor (messages, waits, shops, ...) are skipped.
void RunOpeningEventActs(EventPage& page);
