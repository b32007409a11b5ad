#!/usr/bin/env bash
# Lists the string literals in src/ that hold Japanese (any non-ASCII byte) outside the
# modules' text tables (*_texts.h). Comments do not count. Exit 1 when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' | grep -v '_texts\.h$' | perl -e '
    my $found = 0;
    while (my $file = <STDIN>) {
        chomp $file;
        next unless -f $file;
        open(my $in, "<", $file) or die "$file: $!";
        local $/;
        my $text = <$in>;
        close $in;
        my $line = 1;
        while ($text =~ m{\G(?:("(?:\\.|[^"\\\n])*")|(\x27(?:\\.|[^\x27\\\n])*\x27)|(//[^\n]*)|(/\*.*?\*/)|(\n)|(.))}gsx) {
            my ($token, $literal) = ($&, $1);
            if (defined $literal && $literal =~ /[\x80-\xFF]/) {
                print "$file:$line: $literal\n";
                $found = 1;
            }
            $line += ($token =~ tr/\n//);
        }
    }
    exit $found;
' && { echo "No Japanese literal outside the text tables."; exit 0; }
exit 1
