// A source in a folder that the table does not name.
int stray() {
    return 0;
}
