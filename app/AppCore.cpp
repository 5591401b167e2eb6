// Anchor of the window-free core library, so it exists before any folder
// adds code to it.
namespace tavrel::app {
int coreVersionMajor() {
    return 7;
}
} // namespace tavrel::app
