// Ties a dialog's controls to the fields of the record it edits (its own or
// those of the field groups it is built from), so that one line per control
// says both how the record fills the control and how the control is written
// back. The usual conventions of the option records: a choice holds the
// 0-based index of its radio button (none checked stores 0), a flag holds 1
// or 0, a spin box its value, a drop-down list the index of its item, and an
// entry holds the file text of what was typed, without leading or trailing
// blanks, cut to the field's width.
#pragma once

#include "options/RadioGroup.h"
#include "platform/TextCodec.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <class Record> class FieldBindings {
  public:
    template <class Field, class Owner> void choice(RadioGroup* group, Field Owner::*field) {
        static_assert(std::is_base_of_v<Owner, Record>);
        add([=](const Record& r) { group->setIndex(static_cast<int>(r.*field)); },
            [=](Record& r) { r.*field = static_cast<Field>(std::max(group->index(), 0)); });
    }
    template <class Field, class Owner> void flag(QCheckBox* box, Field Owner::*field) {
        static_assert(std::is_base_of_v<Owner, Record>);
        add([=](const Record& r) { box->setChecked(r.*field == 1); },
            [=](Record& r) { r.*field = static_cast<Field>(box->isChecked() ? 1 : 0); });
    }
    void text(QLineEdit* edit, std::string Record::*field, std::size_t width) {
        add([=](const Record& r) { edit->setText(platform::fromFileText(r.*field)); },
            [=](Record& r) { r.*field = platform::toFileText(edit->text().trimmed(), width); });
    }
    // An entry whose text is stored as typed, blanks and all.
    void typedText(QLineEdit* edit, std::string Record::*field, std::size_t width) {
        add([=](const Record& r) { edit->setText(platform::fromFileText(r.*field)); },
            [=](Record& r) { r.*field = platform::toFileText(edit->text(), width); });
    }
    // The radio buttons of `group`, numbered from 0, and the number of the
    // ticked one (none ticked stores 0); a value naming no button ticks
    // button `fallback`.
    template <class Field, class Owner>
    void buttons(QButtonGroup* group, Field Owner::*field, int fallback = 0) {
        static_assert(std::is_base_of_v<Owner, Record>);
        add(
            [=](const Record& r) {
                QAbstractButton* b = group->button(static_cast<int>(r.*field));
                (b ? b : group->button(fallback))->setChecked(true);
            },
            [=](Record& r) { r.*field = static_cast<Field>(std::max(group->checkedId(), 0)); });
    }
    template <class Field, class Owner> void number(QSpinBox* box, Field Owner::*field) {
        static_assert(std::is_base_of_v<Owner, Record>);
        add([=](const Record& r) { box->setValue(static_cast<int>(r.*field)); },
            [=](Record& r) { r.*field = static_cast<Field>(box->value()); });
    }
    template <class Field, class Owner> void item(QComboBox* box, Field Owner::*field) {
        static_assert(std::is_base_of_v<Owner, Record>);
        add([=](const Record& r) { box->setCurrentIndex(static_cast<int>(r.*field)); },
            [=](Record& r) { r.*field = static_cast<Field>(std::max(box->currentIndex(), 0)); });
    }
    // A control whose field needs more than the usual conventions.
    void add(std::function<void(const Record&)> load, std::function<void(Record&)> store) {
        loads_.push_back(std::move(load));
        stores_.push_back(std::move(store));
    }

    void load(const Record& r) const {
        for (const auto& f : loads_)
            f(r);
    }
    void store(Record& r) const {
        for (const auto& f : stores_)
            f(r);
    }

  private:
    std::vector<std::function<void(const Record&)>> loads_;
    std::vector<std::function<void(Record&)>> stores_;
};
