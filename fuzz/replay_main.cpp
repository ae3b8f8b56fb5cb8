// SPDX-License-Identifier: MIT
// Runs a fuzz target's entry point over saved inputs (files or folders of
// files), so the normal test run replays the seeds and every input that ever
// crashed or hung, without the fuzzing engine.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size);

namespace {

bool read_file(const std::string &path, std::vector<unsigned char> *bytes)
{
    FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return false;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0)
        bytes->insert(bytes->end(), chunk, chunk + n);
    std::fclose(fp);
    return true;
}

int replay(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return 0; // a folder that does not exist yet holds no inputs
    if (S_ISDIR(st.st_mode)) {
        DIR *dir = opendir(path.c_str());
        if (!dir)
            return 0;
        int count = 0;
        while (dirent *e = readdir(dir)) {
            std::string name = e->d_name;
            if (name != "." && name != ".." && name[0] != '.')
                count += replay(path + "/" + name);
        }
        closedir(dir);
        return count;
    }
    std::vector<unsigned char> bytes;
    if (!read_file(path, &bytes)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 0;
    }
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    int count = 0;
    for (int i = 1; i < argc; i++)
        count += replay(argv[i]);
    std::printf("replayed %d inputs\n", count);
    return 0;
}
