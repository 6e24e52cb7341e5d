// Program entry: hands over to the application object.
int main() { return 0; }
