#!/usr/bin/perl
# A generated mail account for the scale benchmark, in the layout the mail
# client keeps: account.ini, one "userNNN.box" directory per folder with its
# entry.ini, 10 folders of folders with 5 mail folders each, and the mails
# ("N.alm", ISO-2022-JP headers where Japanese) spread over the mail
# folders. Every mail holds "commonword"; each file gets the time of its
# Date line, as if received then.
#
#   make-account.pl DIR [MAILS [FOLDERS]]     defaults 100000 mails, 500 folders
use strict;
use warnings;
use File::Path qw(make_path);
use Time::Local qw(timegm);

my ($dir, $mails, $folders) = (@ARGV, 100000, 500)[0, 1, 2];
die "usage: make-account.pl DIR [MAILS [FOLDERS]]\n" unless defined $dir && $folders >= 11 && $folders <= 999;
make_path($dir);

sub write_file {
  my ($path, $text) = @_;
  open(my $f, '>:raw', $path) or die "$path: $!";
  print $f $text;
  close $f;
}

# Shift-JIS titles for entry.ini: "フォルダ" and "箱" with a number.
my $folder_title = "\x83\x74\x83\x48\x83\x8B\x83\x5F";
my $box_title = "\x94\xA0";

my @mail_dirs;
my $order = 'I';
make_path("$dir/inbox.box");
push @mail_dirs, "$dir/inbox.box";
my $number = 1;
for my $c (1 .. 10) {
  my $box = sprintf("%s/user%03d.box", $dir, $number);
  my $inner = '';
  for my $k (1 .. 5) {
    my $sub = sprintf("%s/user%03d.box", $box, $k);
    make_path($sub);
    write_file("$sub/entry.ini", "[Property]\r\nTitle=$folder_title$c-$k\r\nType=\r\n");
    $inner .= sprintf("%03d", $k);
    push @mail_dirs, $sub;
  }
  write_file("$box/entry.ini", "[Property]\r\nTitle=$box_title$c\r\nType=Subfolder\r\nOrder=$inner\r\n");
  $order .= sprintf("%03d", $number++);
}
while (@mail_dirs + 10 < $folders) {
  my $box = sprintf("%s/user%03d.box", $dir, $number);
  make_path($box);
  write_file("$box/entry.ini", "[Property]\r\nTitle=$folder_title$number\r\nType=\r\n");
  push @mail_dirs, $box;
  $order .= sprintf("%03d", $number++);
}
write_file("$dir/account.ini", "[Property]\r\nTitle=scale\r\nOrder=$order\r\n");

my @words = qw(budget meeting report trip schedule invoice release review draft minutes travel order);
my @senders = map { "user$_\@example.jp" } 1 .. 40;
my @days = qw(Sun Mon Tue Wed Thu Fri Sat);
my @months = qw(Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec);
# "会議" and "予算" in ISO-2022-JP, as MIME words.
my @japanese = ('=?ISO-2022-JP?B?GyRCMnE1RBsoQg==?=', '=?ISO-2022-JP?B?GyRCTT07OxsoQg==?=');
srand(20261213);
my %count;
for my $m (1 .. $mails) {
  my $folder = $mail_dirs[($m - 1) % @mail_dirs];
  my $n = ++$count{$folder};
  my $time = timegm(0, 0, 0, 1, 0, 2020) + int(rand(5 * 365 * 86400));
  my @t = gmtime($time);
  my $date = sprintf("%s, %d %s %d %02d:%02d:%02d +0000", $days[$t[6]], $t[3], $months[$t[4]], $t[5] + 1900, @t[2, 1, 0]);
  my $subject = rand() < 0.2 ? $japanese[int(rand(2))] . " $n" : $words[int(rand(@words))] . " $n";
  my $body = join(' ', 'commonword', map { $words[int(rand(@words))] } 1 .. 20) . "\n";
  my $path = "$folder/$n.alm";
  write_file($path, "From: $senders[int(rand(@senders))]\nTo: $senders[int(rand(@senders))]\nSubject: $subject\n"
                  . "Date: $date\nMessage-ID: <$m\@example.jp>\n\n$body");
  utime($time, $time, $path);
}
print scalar(@mail_dirs), " mail folders, $mails mails in $dir\n";
