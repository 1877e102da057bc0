// Stand-in for the browser in the test's Wine prefix: records the address the shell handed
// over, one line per call, in the file named by its first argument.
//   link_recorder.exe RECORD.txt URL
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::FILE* f = std::fopen(argv[1], "ab");
    if (!f) return 1;
    std::fprintf(f, "%s\n", argv[2]);
    std::fclose(f);
    return 0;
}
