#pragma once

// Runs a call in a forked child process, for what a test must not do to its
// own process: give up the superuser's rights, set a file-size limit, risk
// being ended by a signal. The child writes what the call returned back
// through a pipe and exits with 0, or the call exits it with a status of its
// own (_exit) where it cannot go on.

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildResult
{
    int status = -1;    // the exit status; -1 when it did not exit
    int signal = 0;     // the signal that ended it, if one did
    QString text;       // what the call returned
};

inline ChildResult RunInChild(const std::function<QString()> &call)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const QByteArray text = call().toUtf8();
        const bool written = write(out[1], text.constData(), size_t(text.size())) == text.size();
        _exit(written ? 0 : 3);
    }
    close(out[1]);
    ChildResult result;
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    close(out[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            result.signal = WTERMSIG(status);
    }
    result.text = QString::fromUtf8(text);
    return result;
}
