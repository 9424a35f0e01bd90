// A program holding every object of one layer's library and nothing above it: that it links
// shows the layer calls nothing outside itself and the layers below it.
int main() { return 0; }
