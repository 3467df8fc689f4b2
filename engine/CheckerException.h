#pragma once

#include <stdexcept>
#include <string>

#include <QString>

// Ends a step as failed; the message lands in the developer text in brackets.
class CheckerException : public std::runtime_error
{
public:
    explicit CheckerException(const std::string& message = std::string())
        : std::runtime_error(message) {}
    explicit CheckerException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
