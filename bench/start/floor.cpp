// Does nothing: linked to every library the game links, its start is what loading them costs,
// the floor under the game's own start when both are timed side by side.
int main() { return 0; }
