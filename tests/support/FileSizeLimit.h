#pragma once

// File-size limits for the tests of a disk that fills up, as every user and
// root can make it for themselves.

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// Files of the process can grow no larger than bytes while it lives; a
// write beyond fails with an error instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

// In a child process (RunInChild) that is to meet the limit as the program
// does, with the program's own handling of the signal: files can grow no
// larger than bytes for the rest of the child's life. A child that cannot
// set it exits with status 2.
inline void LimitFileSizeInChild(rlim_t bytes)
{
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(2);
}
