// Program entry: the player of the game in the current folder.
int main(int argc, char** argv) { return 0; }
