/*
 * Finds which rows of a table hang together through shared columns and words the result for a
 * report. Two rows are linked when both are nonzero in one column, and links chain: rows 0 and 2
 * share a group if each shares a column with row 1. The links go into a union-find forest, whose
 * group numbers groupListLines then uses to list the row names.
 */
#include "calc/RowsApart.h"

#include <algorithm>

namespace calc {

RowLinks::RowLinks(std::size_t rows) : parent_(rows) {
    for (std::size_t i = 0; i < rows; ++i)
        parent_[i] = i;
}

std::size_t RowLinks::root(std::size_t i) {
    while (parent_[i] != i) {
        // Pointing each visited row at its grandparent shortens later lookups and leaves the root
        // unchanged.
        parent_[i] = parent_[parent_[i]];
        i = parent_[i];
    }
    return i;
}

void RowLinks::join(std::size_t a, std::size_t b) {
    a = root(a);
    b = root(b);
    // The smaller index becomes the root, so a group's root is its first row.
    if (a != b)
        parent_[std::max(a, b)] = std::min(a, b);
}

std::vector<int> RowLinks::groups(int& count) {
    const std::size_t n = parent_.size();
    std::vector<int> of(n, 0), number(n, -1);
    int groups = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = root(i);
        // Groups are numbered by first appearance: roots 0, 0, 2, 0, 4 give 0, 0, 1, 0, 2.
        if (number[r] < 0)
            number[r] = groups++;
        of[i] = number[r];
    }
    // The count is at least 1, even for no rows.
    count = std::max(groups, 1);
    return of;
}

std::vector<int> groupsSharingNoColumn(const float* x, std::size_t n, std::size_t m, int& count) {
    RowLinks links(n);
    for (std::size_t j = 0; j < m; ++j) {
        const float* column = x + j * n;
        std::size_t first = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (column[i] == 0.0f)
                continue;
            // Linking to the column's first nonzero row is enough to join them all. A row of zeros
            // is never linked and stays a group of its own.
            if (first == n)
                first = i;
            else
                links.join(first, i);
        }
    }
    return links.groups(count);
}

namespace {

std::string trimmedName(const std::string& name) {
    const std::size_t from = name.find_first_not_of(' ');
    return from == std::string::npos ? std::string()
                                     : name.substr(from, name.find_last_not_of(' ') + 1 - from);
}

} // namespace

std::string fallApartLine(std::size_t n, const std::string& rowEntity, const std::string& colEntity,
                          int groups) {
    return "The " + std::to_string(n) + " " + trimmedName(rowEntity) + " fall apart into " +
           std::to_string(groups) + " groups that share no " + trimmedName(colEntity) + ":";
}

std::vector<std::string> groupListLines(const std::vector<std::string>& rowNames,
                                        const std::vector<int>& groupOf, int groups) {
    std::vector<std::string> lines;
    for (int g = 0; g < groups; ++g) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < groupOf.size() && i < rowNames.size(); ++i) {
            if (groupOf[i] != g)
                continue;
            names.push_back(trimmedName(rowNames[i]));
        }
        std::string text = "  Group " + std::to_string(g + 1) + " (" + std::to_string(names.size()) + "):";
        for (const std::string& name : names) {
            // Lines wrap at 72 characters, but a longer name is kept whole on its own line.
            if (text.size() + 1 + name.size() > 72) {
                lines.push_back(text);
                text = std::string(6, ' ');
            } else {
                text += ' ';
            }
            text += name;
        }
        lines.push_back(text);
    }
    return lines;
}

} // namespace calc
