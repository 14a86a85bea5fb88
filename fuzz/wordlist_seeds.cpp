// Writes the word-list fuzzer's starting corpus: line ends of every kind,
// Ctrl-Z, blanks, high bytes and a long line.
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string dir = argv[1];
    const std::string seeds[] = {
        "AAP\nNOOT\nMIES\n",
        "AAP\r\nNOOT\r\nMIES",
        "AAP\rNOOT\rMIES\r",
        "KA\rT\n\n KAT \n",
        "AAP\nNOOT\n\x1aMIES\n",
        "AAP\nNO\x1aOT\n",
        std::string("A\0B\n\xe9\xff\x80\n", 8),
        std::string(300, 'X') + "\n" + std::string(25, 'Y') + "\n",
        "",
    };
    int n = 0;
    for (const std::string& seed : seeds)
        std::ofstream(dir + "/seed" + std::to_string(n++), std::ios::binary) << seed;
    return 0;
}
